#include "runtime/ExpressionProgram.h"

#include <QHash>

#include <algorithm>

#include <cmath>
#include <cstring>

// The parser's program, rebuilt as a tree so that a sub-expression written
// twice is computed once, the sine and cosine of one argument come from one
// call, and the commonest pairs of steps become one. Nothing here changes an
// operation or the order of two operations on the same numbers, and the first
// occurrence of a repeated sub-expression is computed where it always was, so
// the numbers and the failures (with their positions) are those of the parsed
// program.

namespace {

bool isBinary(ExpressionOp op)
{
    switch (op) {
    case ExpressionOp::Add:
    case ExpressionOp::Sub:
    case ExpressionOp::Mul:
    case ExpressionOp::Div:
    case ExpressionOp::Pow:
        return true;
    default:
        return false;
    }
}

bool isLeaf(ExpressionOp op)
{
    return op == ExpressionOp::PushConst || op == ExpressionOp::PushVar;
}

// x / 2^n is x * 2^-n exactly, as both are the same real number rounded once.
bool hasExactReciprocal(double k)
{
    int exponent = 0;
    const double mantissa = std::frexp(k, &exponent);
    return std::isfinite(k) && std::fabs(mantissa) == 0.5 && std::isnormal(1.0 / k);
}

struct Node
{
    ExpressionInstruction in;
    int left = -1; // the only operand of a unary step
    int right = -1;
    int canon = -1; // equal for equal sub-expressions
    int depth = 1;
};

// Identity of a sub-expression: its step and the identities of its operands.
struct Key
{
    ExpressionOp op;
    std::uint8_t index;
    std::uint64_t constantBits;
    int left;
    int right;
    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, int(k.op), k.index, k.constantBits, k.left, k.right);
}

class Optimizer
{
public:
    explicit Optimizer(Expression::Program &program)
        : m_program(program)
    {
    }

    void run()
    {
        // A malformed program, or one too deep for the recursion below (a
        // very long sum), is left as parsed.
        if (!buildTree() || m_depth > MaxDepth)
            return;
        m_uses.assign(m_canons.size(), 0);
        m_pairedLater.assign(m_canons.size(), false);
        m_slot.assign(m_canons.size(), -1);
        m_computed.assign(m_canons.size(), false);
        // Slots are numbered in a byte; past that many distinct
        // sub-expressions nothing is shared.
        if (m_canons.size() <= MaxSlots)
            count(m_root);
        m_out.reserve(m_program.code.size());
        generate(m_root);
        // Each pass joins what the one before made: a pushed product, then
        // its sine and cosine, then the weighted term they make; a term that
        // opens a sum then starts from the sum's number, and a term joins
        // its partner on the same argument.
        m_program.code = joinSeasonalPairs(leadWithTheConstant(fuse(fuse(fuse(m_out)))));
        m_program.savedCount = m_slots;
    }

private:
    static constexpr int MaxDepth = 1000;
    static constexpr qsizetype MaxSlots = 255;

    bool buildTree()
    {
        std::vector<int> stack;
        for (const ExpressionInstruction &in : m_program.code) {
            Node node;
            node.in = in;
            if (isLeaf(in.op)) {
            } else if (isBinary(in.op)) {
                if (stack.size() < 2)
                    return false;
                node.right = stack.back();
                stack.pop_back();
                node.left = stack.back();
                stack.pop_back();
            } else {
                if (stack.empty())
                    return false;
                node.left = stack.back();
                stack.pop_back();
            }
            node.canon = canonOf(node);
            node.depth = 1
                + std::max(node.left < 0 ? 0 : m_nodes[std::size_t(node.left)].depth,
                    node.right < 0 ? 0 : m_nodes[std::size_t(node.right)].depth);
            m_depth = std::max(m_depth, node.depth);
            m_nodes.push_back(node);
            stack.push_back(int(m_nodes.size()) - 1);
        }
        if (stack.size() != 1)
            return false;
        m_root = stack.back();
        return true;
    }

    int canonOf(const Node &node)
    {
        const Key key = keyOf(node.in.op, node.in, canonAt(node.left), canonAt(node.right));
        const auto it = m_canons.constFind(key);
        if (it != m_canons.constEnd())
            return it.value();
        const int id = int(m_canons.size());
        m_canons.insert(key, id);
        return id;
    }

    int canonAt(int node) const { return node < 0 ? -1 : m_nodes[std::size_t(node)].canon; }

    static Key keyOf(ExpressionOp op, const ExpressionInstruction &in, int left, int right)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &in.constant, sizeof bits);
        return Key { op, in.index, bits, left, right };
    }

    // The cosine of the argument of a sine, and the other way round; -1 when
    // the formula does not take it.
    int partnerOf(const Node &node) const
    {
        if (node.in.op != ExpressionOp::Sin && node.in.op != ExpressionOp::Cos)
            return -1;
        const ExpressionOp other
            = node.in.op == ExpressionOp::Sin ? ExpressionOp::Cos : ExpressionOp::Sin;
        ExpressionInstruction plain;
        plain.op = other;
        plain.index = 0;
        plain.constant = 0.0;
        return m_canons.value(keyOf(other, plain, canonAt(node.left), -1), -1);
    }

    // How often each sub-expression is asked for once repeats are loaded
    // rather than computed again, in the order the program evaluates them.
    void count(int n)
    {
        const Node &node = m_nodes[std::size_t(n)];
        if (++m_uses[std::size_t(node.canon)] > 1)
            return;
        const int partner = partnerOf(node);
        if (partner >= 0 && m_uses[std::size_t(partner)] > 0) {
            // Its partner came first and will give this one too.
            m_pairedLater[std::size_t(partner)] = true;
            return;
        }
        if (node.left >= 0)
            count(node.left);
        if (node.right >= 0)
            count(node.right);
    }

    void generate(int n)
    {
        const Node &node = m_nodes[std::size_t(n)];
        const std::size_t c = std::size_t(node.canon);
        if (m_computed[c]) {
            m_out.push_back({ ExpressionOp::Load, std::uint8_t(m_slot[c]), -1, 0.0 });
            return;
        }
        if (m_pairedLater[c]) {
            generate(node.left);
            const std::size_t partner = std::size_t(partnerOf(node));
            m_slot[partner] = newSlot();
            m_computed[partner] = true;
            m_out.push_back(
                { node.in.op == ExpressionOp::Sin ? ExpressionOp::SinCos : ExpressionOp::CosSin,
                    std::uint8_t(m_slot[partner]), node.in.position, 0.0 });
        } else {
            if (node.left >= 0)
                generate(node.left);
            if (node.right >= 0)
                generate(node.right);
            ExpressionInstruction in = node.in;
            if (in.op == ExpressionOp::DivK && hasExactReciprocal(in.constant)) {
                in.op = ExpressionOp::MulK;
                in.constant = 1.0 / in.constant;
            }
            m_out.push_back(in);
        }
        if (m_uses[c] > 1 && !isLeaf(node.in.op)) {
            m_slot[c] = newSlot();
            m_computed[c] = true;
            m_out.push_back({ ExpressionOp::Store, std::uint8_t(m_slot[c]), -1, 0.0 });
        }
    }

    int newSlot() { return m_slots++; }

    // Runs of two or three steps that become one; none of them can fail, so
    // no position is lost.
    static std::vector<ExpressionInstruction> fuse(const std::vector<ExpressionInstruction> &code)
    {
        std::vector<ExpressionInstruction> out;
        out.reserve(code.size());
        for (std::size_t i = 0; i < code.size(); ++i) {
            const ExpressionInstruction &a = code[i];
            const ExpressionInstruction *b = i + 1 < code.size() ? &code[i + 1] : nullptr;
            const ExpressionInstruction *c = i + 2 < code.size() ? &code[i + 2] : nullptr;
            if (b && (a.op == ExpressionOp::PushSinCosKV || a.op == ExpressionOp::PushCosSinKV)
                && (b->op == ExpressionOp::AddMulK || b->op == ExpressionOp::SubMulK)) {
                ExpressionInstruction term = a;
                const bool add = b->op == ExpressionOp::AddMulK;
                if (a.op == ExpressionOp::PushSinCosKV)
                    term.op = add ? ExpressionOp::AddSinCosKV : ExpressionOp::SubSinCosKV;
                else
                    term.op = add ? ExpressionOp::AddCosSinKV : ExpressionOp::SubCosSinKV;
                term.factor = b->constant;
                out.push_back(term);
                ++i;
            } else if (b && a.op == ExpressionOp::PushMulKV
                && (b->op == ExpressionOp::SinCos || b->op == ExpressionOp::CosSin)) {
                ExpressionInstruction both = a;
                both.op = b->op == ExpressionOp::SinCos ? ExpressionOp::PushSinCosKV
                                                        : ExpressionOp::PushCosSinKV;
                both.slot = b->index;
                out.push_back(both);
                ++i;
            } else if (c && a.op == ExpressionOp::Load && b->op == ExpressionOp::MulK
                && (c->op == ExpressionOp::Add || c->op == ExpressionOp::Sub)) {
                out.push_back({ c->op == ExpressionOp::Add ? ExpressionOp::AddMulSavedK
                                                           : ExpressionOp::SubMulSavedK,
                    a.index, c->position, b->constant });
                i += 2;
            } else if (b && a.op == ExpressionOp::PushConst && b->op == ExpressionOp::MulV) {
                out.push_back({ ExpressionOp::PushMulKV, b->index, a.position, a.constant });
                ++i;
            } else if (b && a.op == ExpressionOp::PushVar && b->op == ExpressionOp::MulK) {
                out.push_back({ ExpressionOp::PushMulKV, a.index, a.position, b->constant });
                ++i;
            } else if (b && a.op == ExpressionOp::MulK
                && (b->op == ExpressionOp::Add || b->op == ExpressionOp::Sub)) {
                out.push_back(
                    { b->op == ExpressionOp::Add ? ExpressionOp::AddMulK : ExpressionOp::SubMulK, 0,
                        b->position, a.constant });
                ++i;
            } else {
                out.push_back(a);
            }
        }
        return out;
    }

    static bool isPushedSeasonalTerm(ExpressionOp op)
    {
        return op == ExpressionOp::PushSinCosKV || op == ExpressionOp::PushCosSinKV;
    }

    // A seasonal term that opens a sum with a number ("12 - 5 * COS(...)"
    // is parsed as the term, its factor, then the number) becomes the
    // number followed by the term added, so that the term can join its
    // partner below: c - t * f is c + t * -f, and t * f + c is c + t * f,
    // exactly.
    static std::vector<ExpressionInstruction> leadWithTheConstant(
        const std::vector<ExpressionInstruction> &code)
    {
        std::vector<ExpressionInstruction> out;
        out.reserve(code.size() + 1);
        for (std::size_t i = 0; i < code.size(); ++i) {
            const ExpressionInstruction &a = code[i];
            if (i + 2 < code.size() && isPushedSeasonalTerm(a.op)
                && code[i + 1].op == ExpressionOp::MulK
                && (code[i + 2].op == ExpressionOp::RSubK || code[i + 2].op == ExpressionOp::AddK
                    || code[i + 2].op == ExpressionOp::SubK)) {
                const ExpressionInstruction &factor = code[i + 1];
                const ExpressionInstruction &number = code[i + 2];
                ExpressionInstruction first;
                first.op = ExpressionOp::PushConst;
                first.constant
                    = number.op == ExpressionOp::SubK ? -number.constant : number.constant;
                out.push_back(first);
                ExpressionInstruction term = a;
                term.op = a.op == ExpressionOp::PushSinCosKV ? ExpressionOp::AddSinCosKV
                                                             : ExpressionOp::AddCosSinKV;
                term.factor = number.op == ExpressionOp::RSubK ? -factor.constant : factor.constant;
                out.push_back(term);
                i += 2;
            } else {
                out.push_back(a);
            }
        }
        return out;
    }

    // A seasonal term followed at once by its partner (the saved cosine or
    // sine, times a number, added or taken away) runs as one step when
    // nothing else reads the saved value; so does a number pushed just
    // before it, the one the pair is added to.
    static std::vector<ExpressionInstruction> joinSeasonalPairs(
        const std::vector<ExpressionInstruction> &code)
    {
        std::vector<int> reads(MaxSlots + 1, 0);
        for (const ExpressionInstruction &in : code) {
            if (in.op == ExpressionOp::Load || in.op == ExpressionOp::AddMulSavedK
                || in.op == ExpressionOp::SubMulSavedK)
                ++reads[in.index];
        }
        std::vector<ExpressionInstruction> out;
        out.reserve(code.size());
        for (std::size_t i = 0; i < code.size(); ++i) {
            const ExpressionInstruction &a = code[i];
            const ExpressionInstruction *b = i + 1 < code.size() ? &code[i + 1] : nullptr;
            const bool sineTerm
                = a.op == ExpressionOp::AddSinCosKV || a.op == ExpressionOp::SubSinCosKV;
            const bool cosineTerm
                = a.op == ExpressionOp::AddCosSinKV || a.op == ExpressionOp::SubCosSinKV;
            if (b && (sineTerm || cosineTerm)
                && (b->op == ExpressionOp::AddMulSavedK || b->op == ExpressionOp::SubMulSavedK)
                && b->index == a.slot && reads[a.slot] == 1) {
                ExpressionInstruction pair = a;
                pair.op = sineTerm ? ExpressionOp::AddSinCosPairKV : ExpressionOp::AddCosSinPairKV;
                const bool termTakenAway
                    = a.op == ExpressionOp::SubSinCosKV || a.op == ExpressionOp::SubCosSinKV;
                pair.factor = termTakenAway ? -a.factor : a.factor;
                pair.factor2 = b->op == ExpressionOp::SubMulSavedK ? -b->constant : b->constant;
                pair.slot = 0;
                if (!out.empty() && out.back().op == ExpressionOp::PushConst) {
                    // The number the pair is added to opens the sum.
                    pair.op = sineTerm ? ExpressionOp::PushSinCosPairKV
                                       : ExpressionOp::PushCosSinPairKV;
                    pair.base = out.back().constant;
                    out.back() = pair;
                } else {
                    out.push_back(pair);
                }
                ++i;
            } else {
                out.push_back(a);
            }
        }
        return out;
    }

    Expression::Program &m_program;
    std::vector<Node> m_nodes;
    QHash<Key, int> m_canons;
    int m_root = -1;
    int m_depth = 0;
    std::vector<int> m_uses;
    std::vector<bool> m_pairedLater;
    std::vector<int> m_slot;
    std::vector<bool> m_computed;
    int m_slots = 0;
    std::vector<ExpressionInstruction> m_out;
};

int stackDepth(const std::vector<ExpressionInstruction> &code)
{
    int depth = 0;
    int deepest = 0;
    for (const ExpressionInstruction &in : code) {
        switch (in.op) {
        case ExpressionOp::PushConst:
        case ExpressionOp::PushVar:
        case ExpressionOp::PushMulKV:
        case ExpressionOp::PushSinCosKV:
        case ExpressionOp::PushCosSinKV:
        case ExpressionOp::PushSinCosPairKV:
        case ExpressionOp::PushCosSinPairKV:
        case ExpressionOp::Load:
            ++depth;
            break;
        case ExpressionOp::Add:
        case ExpressionOp::Sub:
        case ExpressionOp::Mul:
        case ExpressionOp::Div:
        case ExpressionOp::Pow:
        case ExpressionOp::AddMulK:
        case ExpressionOp::SubMulK:
            --depth;
            break;
        default:
            break;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

} // namespace

void optimizeExpressionProgram(Expression::Program &program)
{
    Optimizer(program).run();
    sizeExpressionProgram(program);
}

void sizeExpressionProgram(Expression::Program &program)
{
    program.code.push_back({ ExpressionOp::End, 0, -1, 0.0 });
    program.maxStack = stackDepth(program.code);
    program.frameSize = program.maxStack + program.savedCount;
    program.needed = program.variables
        | (program.unknownName.isEmpty() ? 0 : Expression::Program::UnknownNameBit);
}
