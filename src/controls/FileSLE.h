#pragma once

#include "controls/rightSLE.h"

#include <QVariant>

// An edit filled by choosing a file in the standard file dialog, opened by a
// double click or Ctrl+Enter in the edit (and, on PBFileSLE, by its folder
// button). A cancelled dialog changes nothing; a read-only edit opens none.
class FileSLE : public rightSLE
{
    Q_OBJECT

public:
    explicit FileSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~FileSLE() override;

    // The patterns the dialog offers ("*.irr", "*.dbf;*.ntx", or a list of
    // such), unset for "*.*"; and their descriptions, in the same order.
    QVariant xFilter;
    QVariant xFilterDesc;
    // Where the dialog starts when the edit is empty.
    QString sInitDir;
    // The dialog's caption; empty leaves the dialog's own.
    QString sTitle;

    Q_INVOKABLE virtual void ShowFileDialog();

    // The dialog's filter for patterns and descriptions: "All Files (*)" for
    // "*.*" described as "All Files"; a pattern without a description is
    // described by itself.
    static QString dialogFilter(const QVariant &patterns, const QVariant &descriptions);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A FileSLE with a folder button at its right end.
class PBFileSLE : public FileSLE
{
    Q_OBJECT

public:
    explicit PBFileSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~PBFileSLE() override;
};

// An edit filled by choosing a folder in the standard folder dialog, opened
// by a double click or Ctrl+Enter in the edit (and, on PBFolderSLE, by its
// folder button). The dialog starts at the edit's folder, or at the root
// folder when the edit is empty.
class FolderSLE : public rightSLE
{
    Q_OBJECT

public:
    explicit FolderSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~FolderSLE() override;

    // Where the dialog starts: set from the edit before every use, and to the
    // chosen folder afterwards.
    QString xStartFolder;
    QString xTitle = QStringLiteral("Enter Folder");

    Q_INVOKABLE virtual void ShowFolderDialog();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A FolderSLE with a folder button at its right end.
class PBFolderSLE : public FolderSLE
{
    Q_OBJECT

public:
    explicit PBFolderSLE(QWidget *owner = nullptr, const QRect &geometry = QRect());
    ~PBFolderSLE() override;
};
