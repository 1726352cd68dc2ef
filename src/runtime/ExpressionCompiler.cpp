/*
 * Turns formula text into an Expression that holds either a stack program or the first error
 * found. Compiler reads one token ahead: next() fills m_token and m_start, plus m_name, m_number
 * or m_bad, and each grammar method appends the code for what it parsed, so an operand's code is
 * the tail from the index recorded before parsing it. emitBinary and the folds in parseUnary and
 * parseCall rewrite that tail in place. A complete parse goes on to optimizeExpressionProgram, or
 * for compileAsParsed only to sizeExpressionProgram.
 */
#include "runtime/ExpressionProgram.h"

#include <charconv>
#include <cmath>
#include <numbers>

// Recursive descent over the text, emitting the stack program as it goes.
// Constant sub-expressions are folded and a plain number or name on the right
// of an operator is fused into the operation.

namespace {

// m_depth counts the parseUnary calls in progress; parentheses, call arguments, exponents and
// signs all recurse through parseUnary, so this one check bounds every path.
constexpr int MaxNesting = 200; // keeps the recursion bounded on hostile input

// Names are matched against the upper-cased copy the lexer makes, so sqrt and Sqrt both find SQRT.
struct FunctionName
{
    const char *name;
    ExpressionFunction function;
};

// Searched by parseCall only after PI, which takes no argument and becomes a constant.
constexpr FunctionName Functions[] = {
    { "SQRT", ExpressionFunction::Sqrt },
    { "EXP", ExpressionFunction::Exp },
    { "LOG", ExpressionFunction::Log },
    { "LOG10", ExpressionFunction::Log10 },
    { "ABS", ExpressionFunction::Abs },
    { "INT", ExpressionFunction::Int },
    { "SIN", ExpressionFunction::Sin },
    { "COS", ExpressionFunction::Cos },
    { "TAN", ExpressionFunction::Tan },
    { "ASIN", ExpressionFunction::Asin },
    { "ACOS", ExpressionFunction::Acos },
    { "ATAN", ExpressionFunction::Atan },
};

// Bad carries its character in m_bad; End also replaces a number too large to read.
enum class Token { Number, Name, Open, Close, Plus, Minus, Star, Slash, Power, End, Bad };

bool isNameStart(QChar c)
{
    // QChar::isLetter accepts any Unicode letter, so accented names lex as names.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    // Digits may follow the first character only: T2 is one name, while 2T lexes as the number 2
    // then the name T, and run reports excess text at position 2.
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c)
{
    // Any other whitespace, such as a no-break space, lexes as a Bad token.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

class Compiler
{
public:
    Compiler(QStringView text, bool optimize)
        : m_text(text)
        , m_optimize(optimize)
    {
    }

    bool run(Expression::Program &program, ExpressionError &error)
    {
        m_program = &program;
        // Primes the lookahead; a text of blanks alone reaches End at once and is reported as
        // empty, with position -1.
        next();
        if (m_token == Token::End) {
            fail(ExpressionError::Syntax, QStringLiteral("La formula è vuota."), -1);
            return finish(error);
        }
        if (!parseSum())
            return finish(error);
        // The sum ended but tokens remain: a stray ')' gets its own message, anything else is
        // excess text.
        if (m_token == Token::Close)
            fail(ExpressionError::Syntax,
                QStringLiteral("Parentesi chiusa in eccesso in posizione %1.").arg(m_start + 1),
                m_start);
        else if (m_token != Token::End)
            fail(ExpressionError::Syntax,
                QStringLiteral("Testo in eccesso dalla posizione %1.").arg(m_start + 1), m_start);
        else if (m_optimize)
            optimizeExpressionProgram(program);
        else
            sizeExpressionProgram(program);
        return finish(error);
    }

private:
    bool finish(ExpressionError &error)
    {
        error = m_error;
        return !m_error.isError();
    }

    // Only the first error is kept, so failures that follow from it, such as those after a
    // too-large number became End, do not replace it; returns false so callers can return it
    // directly.
    bool fail(int code, const QString &description, int position)
    {
        if (!m_error.isError()) {
            m_error.genCode = code;
            m_error.description = description;
            m_error.position = position;
        }
        return false;
    }

    // --- Lexer

    void next()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        // m_start is the token's 0-based offset; messages print m_start + 1.
        m_start = int(m_pos);
        if (m_pos >= m_text.size()) {
            m_token = Token::End;
            return;
        }
        const QChar c = m_text[m_pos];
        // A dot starts a number only before a digit: .5 is a number, a lone dot is Bad.
        if (isDigit(c)
            || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1]))) {
            lexNumber();
            return;
        }
        if (isNameStart(c)) {
            qsizetype end = m_pos + 1;
            while (end < m_text.size() && isNameChar(m_text[end]))
                ++end;
            m_name = m_text.mid(m_pos, end - m_pos).toString().toUpper();
            m_pos = end;
            m_token = Token::Name;
            return;
        }
        // Each single-character token is consumed before the switch, so the '*' case looks at the
        // following character to read ** as Power.
        ++m_pos;
        switch (c.unicode()) {
        case '(':
            m_token = Token::Open;
            return;
        case ')':
            m_token = Token::Close;
            return;
        case '+':
            m_token = Token::Plus;
            return;
        case '-':
            m_token = Token::Minus;
            return;
        case '/':
            m_token = Token::Slash;
            return;
        case '^':
            m_token = Token::Power;
            return;
        case '*':
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('*')) {
                ++m_pos;
                m_token = Token::Power;
            } else {
                m_token = Token::Star;
            }
            return;
        default:
            // Bad is named as an invalid character only where an operand or ')' is expected; after
            // a complete sum, as in 1 # 2, run reports excess text instead.
            m_token = Token::Bad;
            m_bad = c;
            return;
        }
    }

    // Digits, an optional dot and more digits, with no exponent: 3. is 3, 1e5 lexes as 1 then the
    // name E5, and 1.2.3 as 1.2 then .3.
    void lexNumber()
    {
        qsizetype end = m_pos;
        while (end < m_text.size() && isDigit(m_text[end]))
            ++end;
        if (end < m_text.size() && m_text[end] == QLatin1Char('.')) {
            ++end;
            while (end < m_text.size() && isDigit(m_text[end]))
                ++end;
        }
        // The characters are ASCII digits and '.', so Latin-1 is exact, and
        // from_chars ignores the C locale that Qt may have set.
        const QByteArray digits = m_text.mid(m_pos, end - m_pos).toLatin1();
        double value = 0.0;
        const auto r
            = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
        m_pos = end;
        if (r.ec == std::errc::result_out_of_range) {
            // Too large for a double: an error, never a silent 0.
            fail(ExpressionError::Syntax,
                QStringLiteral("Numero troppo grande in posizione %1.").arg(m_start + 1), m_start);
            m_token = Token::End;
            return;
        }
        m_number = value;
        m_token = Token::Number;
    }

    // --- Grammar

    // sum := product (('+' | '-') product)*
    bool parseSum()
    {
        // Start of the left operand's code; after each loop it holds the running result, so a-b-c
        // is (a-b)-c.
        const std::size_t start = code().size();
        if (!parseProduct())
            return false;
        while (m_token == Token::Plus || m_token == Token::Minus) {
            const bool add = m_token == Token::Plus;
            next();
            const std::size_t right = code().size();
            if (!parseProduct())
                return false;
            // Sums pass position -1, so a fused step keeps its operand's position; products and
            // powers pass the operator's.
            emitBinary(add ? ExpressionOp::Add : ExpressionOp::Sub, start, right, -1);
        }
        return true;
    }

    // product := unary (('*' | '/') unary)*
    bool parseProduct()
    {
        const std::size_t start = code().size();
        if (!parseUnary())
            return false;
        while (m_token == Token::Star || m_token == Token::Slash) {
            const bool multiply = m_token == Token::Star;
            const int position = m_start;
            next();
            const std::size_t right = code().size();
            if (!parseUnary())
                return false;
            emitBinary(multiply ? ExpressionOp::Mul : ExpressionOp::Div, start, right, position);
        }
        return true;
    }

    // unary := ('-' | '+') unary | power
    bool parseUnary()
    {
        if (++m_depth > MaxNesting)
            return fail(
                ExpressionError::Syntax, QStringLiteral("Formula troppo annidata."), m_start);
        bool ok;
        if (m_token == Token::Minus || m_token == Token::Plus) {
            const bool negate = m_token == Token::Minus;
            next();
            const std::size_t start = code().size();
            ok = parseUnary();
            // A negated literal is folded into it; since the operand came from parsePower, -2^2 is
            // -(2^2) = -4.
            if (ok && negate) {
                if (isSingle(start, ExpressionOp::PushConst))
                    code()[start].constant = -code()[start].constant;
                else
                    code().push_back({ ExpressionOp::Neg, 0, -1, 0.0 });
            }
        } else {
            ok = parsePower();
        }
        --m_depth;
        return ok;
    }

    // power := primary (('^' | '**') unary)?   -- right-associative through unary
    bool parsePower()
    {
        // The exponent goes through parseUnary, making powers right-associative and allowing a
        // sign: 2^3^2 is 2^9 = 512, and 2^-1 folds to 0.5.
        const std::size_t start = code().size();
        if (!parsePrimary())
            return false;
        if (m_token != Token::Power)
            return true;
        const int position = m_start;
        next();
        const std::size_t right = code().size();
        if (!parseUnary())
            return false;
        emitBinary(ExpressionOp::Pow, start, right, position);
        return true;
    }

    // primary := number | name | name '(' [sum] ')' | '(' sum ')'
    bool parsePrimary()
    {
        switch (m_token) {
        case Token::Number:
            code().push_back({ ExpressionOp::PushConst, 0, m_start, m_number });
            next();
            return true;
        case Token::Name:
            return parseName();
        case Token::Open: {
            // Kept for the message when the matching ')' never comes.
            const int open = m_start;
            next();
            if (!parseSum())
                return false;
            if (m_token != Token::Close)
                return missingClose(open);
            next();
            return true;
        }
        case Token::Bad:
            return fail(ExpressionError::Syntax,
                QStringLiteral("Carattere non valido «%1» in posizione %2.")
                    .arg(m_bad)
                    .arg(m_start + 1),
                m_start);
        // The text stopped where an operand was due, as in 2+.
        case Token::End:
            return fail(ExpressionError::Syntax,
                QStringLiteral("Manca un operando alla fine della formula."), m_start);
        default:
            return fail(ExpressionError::Syntax,
                QStringLiteral("Manca un operando in posizione %1.").arg(m_start + 1), m_start);
        }
    }

    bool missingClose(int open)
    {
        if (m_token == Token::End)
            return fail(ExpressionError::Syntax,
                QStringLiteral("Manca la parentesi chiusa di quella in posizione %1.")
                    .arg(open + 1),
                open);
        // A Bad token goes back through parsePrimary to be named as an invalid character; any
        // other token, as in (1 2), is excess text.
        if (m_token == Token::Bad)
            return parsePrimary(); // reports the bad character
        return fail(ExpressionError::Syntax,
            QStringLiteral("Testo in eccesso dalla posizione %1.").arg(m_start + 1), m_start);
    }

    bool parseName()
    {
        const QString name = m_name;
        const int position = m_start;
        next();
        // A name followed by '(' is always a call, even when it names a variable.
        if (m_token == Token::Open)
            return parseCall(name, position);
        for (int i = 0; i < FormulaVariableCount; ++i) {
            if (formulaVariableName(FormulaVariable(i)) == name) {
                code().push_back({ ExpressionOp::PushVar, std::uint8_t(i), position, 0.0 });
                m_program->variables |= variableBit(FormulaVariable(i));
                return true;
            }
        }
        // Any other name is a variable nobody binds: it compiles, and fails
        // when evaluated, as an unbound variable does.
        if (m_program->unknownName.isEmpty()) {
            m_program->unknownName = name;
            m_program->unknownPosition = position;
        }
        code().push_back({ ExpressionOp::PushConst, 0, position, 0.0 });
        return true;
    }

    bool parseCall(const QString &name, int position)
    {
        const int open = m_start;
        next(); // past '('
        // PI must be written PI(); anything inside is an error, or a missing ')' if the text ends.
        if (name == QLatin1String("PI")) {
            if (m_token != Token::Close)
                return wrongArguments(
                    QStringLiteral("La funzione PI non vuole argomenti."), position, open);
            next();
            code().push_back({ ExpressionOp::PushConst, 0, position, std::numbers::pi });
            return true;
        }
        const FunctionName *found = nullptr;
        for (const FunctionName &f : Functions) {
            if (name == QLatin1String(f.name))
                found = &f;
        }
        // An unknown function is an Argument error, not a Syntax one.
        if (!found)
            return fail(ExpressionError::Argument,
                QStringLiteral("Funzione sconosciuta %1 in posizione %2.")
                    .arg(name)
                    .arg(position + 1),
                position);
        if (m_token == Token::Close)
            return fail(ExpressionError::Syntax,
                QStringLiteral("La funzione %1 vuole un argomento.").arg(name), position);
        const std::size_t start = code().size();
        if (!parseSum())
            return false;
        if (m_token != Token::Close)
            return missingClose(open);
        next();
        // A call on a lone literal becomes one constant; when the value is not finite the call
        // step is emitted instead, for evaluation to handle.
        if (isSingle(start, ExpressionOp::PushConst)) {
            const double folded = applyExpressionFunction(found->function, code()[start].constant);
            if (std::isfinite(folded)) {
                code()[start].constant = folded;
                return true;
            }
        }
        code().push_back({ functionOp(found->function), 0, position, 0.0 });
        return true;
    }

    bool wrongArguments(const QString &description, int position, int open)
    {
        // A text that ends inside PI( is reported as a missing ')'.
        if (m_token == Token::End)
            return missingClose(open);
        return fail(ExpressionError::Syntax, description, position);
    }

    // --- Code generation

    std::vector<ExpressionInstruction> &code() { return m_program->code; }

    // Code is only appended, so an operand parsed from start fills code[start..end); true when
    // that operand is one instruction of op.
    bool isSingle(std::size_t start, ExpressionOp op) const
    {
        const auto &c = m_program->code;
        return c.size() == start + 1 && c[start].op == op;
    }

    void emitBinary(ExpressionOp op, std::size_t left, std::size_t right, int position)
    {
        auto &c = code();
        const bool rightConst = isSingle(right, ExpressionOp::PushConst);
        const bool rightVar = isSingle(right, ExpressionOp::PushVar);
        // Both operands are lone literals when the right one begins just after the left: 2*3
        // becomes the constant 6 at the left literal's position.
        if (rightConst && right == left + 1 && c[left].op == ExpressionOp::PushConst) {
            const double folded = fold(op, c[left].constant, c[right].constant);
            // A division by zero or an overflow is left for the evaluation to report.
            if (std::isfinite(folded) && !(op == ExpressionOp::Div && c[right].constant == 0.0)) {
                c.pop_back();
                c.back().constant = folded;
                return;
            }
        }
        // A right operand that is a lone literal or variable is absorbed into the step: x+2
        // becomes PushVar x then AddK 2.
        if (rightConst || rightVar) {
            ExpressionInstruction fused = c.back();
            c.pop_back();
            fused.op = fusedOp(op, rightConst);
            if (position >= 0)
                fused.position = position;
            c.push_back(fused);
            return;
        }
        // A lone left operand before a longer right one is moved after it: for 2-x*y the 2 is
        // erased and RSubK 2 appended, keeping 2 on the left; Add and Mul also take a variable,
        // being commutative.
        if (right == left + 1) {
            const bool leftConst = c[left].op == ExpressionOp::PushConst;
            const bool leftVar = c[left].op == ExpressionOp::PushVar;
            const bool commutative = op == ExpressionOp::Add || op == ExpressionOp::Mul;
            if ((commutative && (leftConst || leftVar))
                || (leftConst && (op == ExpressionOp::Sub || op == ExpressionOp::Div))) {
                ExpressionInstruction fused = c[left];
                c.erase(c.begin() + std::ptrdiff_t(left));
                if (op == ExpressionOp::Sub)
                    fused.op = ExpressionOp::RSubK;
                else if (op == ExpressionOp::Div)
                    fused.op = ExpressionOp::RDivK;
                else
                    fused.op = fusedOp(op, leftConst);
                if (position >= 0)
                    fused.position = position;
                c.push_back(fused);
                return;
            }
        }
        // Otherwise both operands stay on the stack and the plain operation combines them.
        c.push_back({ op, 0, position, 0.0 });
    }

    // emitBinary passes only the five binary operators, so default is Pow.
    static double fold(ExpressionOp op, double a, double b)
    {
        switch (op) {
        case ExpressionOp::Add:
            return a + b;
        case ExpressionOp::Sub:
            return a - b;
        case ExpressionOp::Mul:
            return a * b;
        case ExpressionOp::Div:
            return a / b;
        default:
            return std::pow(a, b);
        }
    }

    static ExpressionOp fusedOp(ExpressionOp op, bool constant)
    {
        switch (op) {
        case ExpressionOp::Add:
            return constant ? ExpressionOp::AddK : ExpressionOp::AddV;
        case ExpressionOp::Sub:
            return constant ? ExpressionOp::SubK : ExpressionOp::SubV;
        case ExpressionOp::Mul:
            return constant ? ExpressionOp::MulK : ExpressionOp::MulV;
        case ExpressionOp::Div:
            return constant ? ExpressionOp::DivK : ExpressionOp::DivV;
        default:
            return constant ? ExpressionOp::PowK : ExpressionOp::PowV;
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_start = 0;
    Token m_token = Token::End;
    // Hold the current token's value only for Name, Number and Bad tokens respectively.
    QString m_name;
    double m_number = 0.0;
    QChar m_bad;
    int m_depth = 0;
    Expression::Program *m_program = nullptr;
    ExpressionError m_error;
    bool m_optimize = true;
};

} // namespace

Expression Expression::compile(QStringView text)
{
    return compile(text, true);
}

// The same parse without the optimizer; the program is only sized.
Expression Expression::compileAsParsed(QStringView text)
{
    return compile(text, false);
}

Expression Expression::compile(QStringView text, bool optimize)
{
    Expression expression;
    // The text is kept even when compilation fails; the program only when it succeeds.
    expression.m_text = text.toString();
    auto program = std::make_shared<Program>();
    ExpressionError error;
    if (Compiler(text, optimize).run(*program, error)) {
        expression.m_error = {};
        expression.m_program = std::move(program);
    } else {
        expression.m_error = error;
    }
    return expression;
}
