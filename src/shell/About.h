#pragma once

#include <QDialog>
#include <QFont>
#include <QUrl>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About box: the product with its version and the maker's contact lines,
// with buttons that write a mail to either contact or open the download page.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget *owner);

    QString MleInfo() const;
    void setMleInfo(const QString &text);

    // The product line and the four contact lines joined by CR LF.
    static QString informationText();

    // Opens a link with the desktop (mail program, browser); replaceable by tests.
    using LinkOpener = std::function<bool(const QUrl &)>;
    static LinkOpener setLinkOpener(LinkOpener opener);

private:
    void PostInit();
    void showInformation(QString text);
    QFont fittedInformationFont(const QString &text) const;
    void PbEsci();
    void PbInvia();
    void PbInvia2();
    void PbNaviga();

    QLabel *m_fbVesk;
    QPlainTextEdit *m_mleInfo;
    QString m_mleInfoBuffer;
    QFont m_infoFont; // the box's font as designed, before any fitting
};
