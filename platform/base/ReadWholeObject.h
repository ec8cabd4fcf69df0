#pragma once
// The rule every reader of data that holds one whole object follows (a drawing file, its
// text and byte forms, a clipboard or drag block): the data is read to its end, and
// anything left over makes it damaged data, refused as a record that does not read.
class CArchive;
class CObject;
struct CRuntimeClass;

// Reads the root object (a new object of the expected kind, or null) and requires the
// data to end with it: a null root with bytes behind it, or bytes after the root, raise
// CArchiveException (genericException) and nothing read is kept.
CObject* ReadWholeObject(CArchive& ar, const CRuntimeClass* expected);
// Raises CArchiveException (genericException) when the loading archive has bytes left.
void CheckReadWhole(const CArchive& ar);
