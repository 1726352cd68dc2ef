#pragma once

#include "runtime/DbfFormat.h"

#include <QString>

// A number as a table stores it or a user types it, held as a whole number of
// units of its last decimal: 5.6 is 56 tenths, -21.35 is -2135 hundredths.
// The balance's thresholds are decided on these integers, never on the
// binary fractions the values are held in: 5.6 + 11.2 + 7.2 is 24.0 here,
// where adding the doubles gives 23.999999999999996, and 80 % of 30 is 24.0
// exactly, where a share worked out in binary may fall either side.
// Shares are taken by multiplying, comparisons by bringing both sides to the
// same decimals, so no division rounds on the way to a decision.
//
// What it holds, in 128 bits (38 digits): every number an N field stores,
// from the field's own digits (delCampo), with the text's own decimals: at
// most 20 characters, so fewer than 10^20 in magnitude, with at most 18
// decimals, a text of more being refused by the driver's one reader
// (DbfFormat::kMostDecimals); every threshold Soglia reads; and what di
// makes of a double. Any two of them compare exactly. A sum is exact while
// it has at most 38 digits at the larger number of decimals of its terms
// (the engine adds the rain of four days of one field); a share (percento)
// adds two decimals to its number's.
class Decimale
{
public:
    constexpr Decimale() = default;
    // unita units of the decimali-th decimal: Decimale(56, 1) is 5.6.
    constexpr explicit Decimale(long long unita, int decimali = 0)
        : m_unita(unita)
        , m_decimali(decimali)
    {
    }

    // An N field's number exactly as its digits write it
    // (DBServer::fieldDigits, DbfFormat::readDigits), whatever the field's
    // width: 12345678901234567890 in a field of 20 is that number, where its
    // double is 12345678901234567168. How a value read from a table meets a
    // threshold (see CampoBilancio::decimaleLetto).
    static Decimale delCampo(const DbfFormat::NumberDigits &cifre);

    // The decimal a double stands for, where no field's digits are at hand
    // (the session's volume and efficiency, whole numbers of the profile):
    // the shortest decimal that reads back as the double. For a double read
    // from a decimal of at most 15 significant digits (a typed number, a
    // field of the balance, none wider than 8 characters) that is the decimal
    // itself, 5.6 and 30 as written; for one worked out in binary it keeps
    // the noise, 0.1 + 0.2 being 0.30000000000000004; a double has at most
    // 17 significant digits, so a wider field's number is not found again
    // (1e16 + 1 reads back as 10000000000000000). A magnitude of 10^20 or
    // more (an infinity too), beyond every field, is held at 10^20, which
    // compares with every field's number as the double does; digits past the
    // 18th decimal are rounded half away from zero; a NaN is 0.
    static Decimale di(double valore);

    // p % of this number, exactly: 80 % of 30 is 24.00.
    Decimale percento(int p) const;
    // This number divided by divisore, rounded half away from zero to
    // decimali decimals, as the fields round; 0 when divisore is 0. Exact
    // while neither side of the division, brought to whole numbers, passes
    // 38 digits, as the gross volume's (a volume of two digits by a share of
    // a percentage of three) never comes near.
    Decimale diviso(const Decimale &divisore, int decimali) const;
    // The double nearest to this number, as a table's field reads it back.
    double valore() const;
    // Written out in full ("-21.35"), for messages and tests.
    QString testo() const;

    friend Decimale operator+(const Decimale &a, const Decimale &b);
    friend Decimale operator-(const Decimale &a);
    friend bool operator==(const Decimale &a, const Decimale &b) { return confronta(a, b) == 0; }
    friend bool operator!=(const Decimale &a, const Decimale &b) { return confronta(a, b) != 0; }
    friend bool operator<(const Decimale &a, const Decimale &b) { return confronta(a, b) < 0; }
    friend bool operator<=(const Decimale &a, const Decimale &b) { return confronta(a, b) <= 0; }
    friend bool operator>(const Decimale &a, const Decimale &b) { return confronta(a, b) > 0; }
    friend bool operator>=(const Decimale &a, const Decimale &b) { return confronta(a, b) >= 0; }

private:
    friend class Soglia;
    using Intero = __int128;

    static Decimale daIntero(Intero unita, int decimali);
    // 10^20 with the sign given: what di and Soglia hold a larger number at.
    static Decimale saturato(bool negativo);
    // -1, 0 or 1 as a is below, equal to or above b.
    static int confronta(const Decimale &a, const Decimale &b);

    Intero m_unita = 0;
    int m_decimali = 0;
};

// A threshold of the formula table, a number kept as text ("5", "0.65"),
// read exactly as written: the number Val reads at the start of the text,
// with every digit it has. A text with more than 18 decimals, the most a
// field has, is held between the two numbers of 18 decimals around it, which
// decides every comparison with a value of at most 18 decimals as the text
// itself would. A number of 10^20 or more, beyond every field, is held at
// 10^20, which every field's number is below, as it is below the text's.
class Soglia
{
public:
    Soglia() = default;
    static Soglia leggi(const QString &testo);

    // valore > the threshold.
    bool superataDa(const Decimale &valore) const { return valore > m_sotto; }
    // valore < the threshold.
    bool nonRaggiuntaDa(const Decimale &valore) const { return valore < m_sopra; }

private:
    // Equal when the text's number is held exactly; otherwise the number of
    // 18 decimals just below it and the one just above.
    Decimale m_sotto;
    Decimale m_sopra;
};
