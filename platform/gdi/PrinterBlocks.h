#pragma once
// The program's printer as the print dialogs hand it over (a device mode and device
// names in movable memory blocks) and the print system's printer it stands for, both
// ways. A block names a print queue by its device name, or the PDF writer ("Print to
// File (PDF)") with the file in its port text.
#include "platform/base/GlobalMemory.h"
#include "platform/services/DevMode.h"
#include <memory>
#include <string>

class QPrinter;

// The driver texts of the two kinds of printer.
inline constexpr const char* kQueueDriverName = "CUPS";
inline constexpr const char* kPdfDriverName = "PDF";
// The device name the PDF writer goes by.
inline constexpr const char* kPdfDeviceName = "Print to File (PDF)";
// The resolution and unprintable border of the PDF writer: those of a common office
// printer, so that a page written to a file measures as it would print.
inline constexpr int kPdfResolution = 600;
inline constexpr double kPdfBorderInches = 0.25;

// Sets the printer's orientation, paper size and paper source from the fields the device
// mode declares; a code the print system has no counterpart of is left alone.
void ApplyDevModeToPrinter(const DEVMODE& mode, QPrinter& printer);
// The printer's orientation, paper size and source; a field is declared only when the
// printer's value has a code.
DEVMODE DevModeFromPrinter(const QPrinter& printer);

// New blocks describing the printer: its queue, or the PDF writer and its file. False
// (nothing made) when memory cannot be had.
bool CreatePrinterBlocks(const QPrinter& printer, HGLOBAL& devMode, HGLOBAL& devNames);
// The printer the blocks describe, set up by the device mode: the queue of the device
// name, or the PDF writer with the port text as its file. Null when the blocks cannot be
// read or the print system has no queue of that name.
std::unique_ptr<QPrinter> CreatePrinterFromBlocks(HGLOBAL devMode, HGLOBAL devNames);
// The print queue of that exact name at its own resolution, its page inside the
// smallest margins the printer allows; null when the system has no such queue.
std::unique_ptr<QPrinter> CreateQueuePrinter(const std::string& name);
// The PDF writer on the file (the file is written when a job ends).
std::unique_ptr<QPrinter> CreatePdfPrinter(const std::string& path);
// The page inside the printer's unprintable border: the smallest margins for a queue, the
// quarter inch for the PDF writer. Run again after the paper or orientation changed.
void SetUnprintableBorder(QPrinter& printer);
// The printer as the user knows it: the queue's name, or the file the PDF writer fills
// ("Print to File (PDF)" while it names none).
std::string PrintTargetName(const QPrinter& printer);
