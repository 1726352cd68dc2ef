#pragma once

#include <QString>

// A number as a table stores it or a user types it, held as a whole number of
// units of its last decimal: 5.6 is 56 tenths, -21.35 is -2135 hundredths.
// The balance's thresholds are decided on these integers, never on the
// binary fractions the values are held in: 5.6 + 11.2 + 7.2 is 24.0 here,
// where adding the doubles gives 23.999999999999996, and 80 % of 30 is 24.0
// exactly, where a share worked out in binary may fall either side.
// Shares are taken by multiplying, comparisons by bringing both sides to the
// same decimals, so no division rounds on the way to a decision.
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

    // The decimal number a double stands for: the shortest decimal that
    // reads back as it (what a field's digits, a typed number or a number
    // written in a formula gave), so 5.6 is 5.6 and 30 is 30. A value the
    // balance stores (read back from its table, or as
    // CampoBilancio::valoreRegistrato gives it) is its field's own number.
    // A table holds no value beyond a magnitude of 10^15 nor with more than
    // 18 decimals: such a double is held at 10^15 (an infinity too) or
    // rounded to 18 decimals; one that is not a number is 0.
    static Decimale di(double valore);

    // p % of this number, exactly: 80 % of 30 is 24.00.
    Decimale percento(int p) const;
    // This number divided by divisore, rounded half away from zero to
    // decimali decimals, as the fields round; 0 when divisore is 0.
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
    // Wide enough that no scaling or share of the numbers above overflows:
    // at most 10^15 times 10^22.
    using Intero = __int128;

    static Decimale daIntero(Intero unita, int decimali);
    // -1, 0 or 1 as a is below, equal to or above b.
    static int confronta(const Decimale &a, const Decimale &b);

    Intero m_unita = 0;
    int m_decimali = 0;
};

// A threshold of the formula table, a number kept as text ("5", "0.65"),
// read exactly as written: the number Val reads at the start of the text,
// with every digit it has. A text with more decimals than a Decimale holds
// is held between the two numbers of 18 decimals around it, which decides
// every comparison with a value of at most 18 decimals as the text itself
// would.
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
