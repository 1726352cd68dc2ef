#pragma once

#include <QByteArray>

// A workbook just written, read back as the zip it is: every part inflates
// to the size and checksum its entry gives, and every XML part parses to its
// end. libxlsxwriter writes each part to a temporary file first and never
// looks at those writes, so a full disk can cut a part short and still leave
// a workbook that opens as a zip and says nothing.
enum class ReadBack {
    Whole,
    Incomplete, // *fault says what was found
    Unreadable, // the file could not be read: *errnum says why
};

// What made a workbook read back incomplete: the first fault met.
enum class WorkbookFault {
    None,
    // No end-of-directory record ends the file: it is cut short, or bytes it
    // does not declare as its comment follow it.
    NoDirectoryEnd,
    // The directory is not whole where its end record says it lies.
    DirectoryCut,
    NoParts,
    // An entry's own header is missing, or names another part.
    LocalHeaderBroken,
    // An entry's data runs past its room (the next entry, the directory).
    PartCut,
    // The size given is larger than its packed bytes could ever inflate to.
    PartTooLarge,
    // The packed bytes do not give exactly the size the entry gives.
    PartWrongSize,
    UnknownMethod,
    ChecksumWrong,
    // An XML part does not parse to its end.
    XmlCut,
};

ReadBack readWorkbookBack(const QByteArray &path, int *errnum, WorkbookFault *fault = nullptr);
