#pragma once

#include <QByteArray>

// A workbook just written, read back as the zip it is: every part inflates
// to the size and checksum its entry gives, and every XML part parses to its
// end. libxlsxwriter writes each part to a temporary file first and never
// looks at those writes, so a full disk can cut a part short and still leave
// a workbook that opens as a zip and says nothing.
enum class ReadBack {
    Whole,
    Incomplete,
    Unreadable, // the file could not be read: *errnum says why
};

ReadBack readWorkbookBack(const QByteArray &path, int *errnum);
