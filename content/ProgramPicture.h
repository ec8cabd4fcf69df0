#pragma once
// The program's own picture, shown by the splash window and the About box: a street
// crossing seen from above with two cars, their paths and a measured distance, above the
// program's name. Written as the 256-colour bitmap file those windows read.
#include <QImage>
#include <string>

// The picture in full colour.
QImage DrawProgramPicture();
// The picture reduced to 256 colours, as a bitmap file at the path; false when it could
// not be written.
bool WriteProgramPicture(const std::string& path);
