// The filter language: a hand-written lexer and recursive-descent parser building an immutable
// tree, and a binder that resolves names against a TableDef and the bindings. Comparisons bind
// tighter than AND, AND tighter than OR; AND and OR chains are kept flat so that tree depth only
// grows with parentheses, UPPER() and EXISTS, which the parser bounds. Failures travel as an
// internal exception that never leaves this file. EXISTS asks whether another table holds a record
// whose leading key values equal the given ones, as a keyed get of that key would find it (its keep
// predicate, its letter-case folding), compiled to a correlated sub-select its index serves.
#include "store/filter.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "store/casefold.h"
#include "store/row.h"
#include "store/store_impl.h"

namespace tp::store {
namespace detail {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// One node of the parsed tree. Conditions (Or, And, Compare, Exists) have children; values are
// leaves except Upper, whose single child is its argument. Exists holds "PRE:KEY_NAME" in `text`
// and the values of the key's leading components as children.
struct FilterNode {
    enum class Kind { Or, And, Compare, Number, Text, Name, Upper, Today, Exists };
    Kind kind = Kind::Number;
    int position = 0;  // where it starts; for Compare, where its operator is
    CompareOp op = CompareOp::Equal;
    std::int64_t number = 0;
    std::string text;  // a text literal without quotes, or a name as written
    int element = 0;   // 1-based [n] after a name, 0 when none
    std::vector<std::shared_ptr<const FilterNode>> children;

    bool isCondition() const {
        return kind == Kind::Or || kind == Kind::And || kind == Kind::Compare ||
               kind == Kind::Exists;
    }
};

struct FilterState {
    std::string text;
    std::shared_ptr<const FilterNode> root;  // null when blank or invalid
    FilterError error;
};

// The tree after binding: names became columns or constants, constants under UPPER are folded.
// Exists keeps the other table, its key's keep predicate and the compared key columns (one per
// child value); its values are the filtered table's, named through `outer` inside the sub-select.
struct BoundNode {
    enum class Kind { Or, And, Compare, Column, Constant, Upper, Exists };
    Kind kind = Kind::Constant;
    CompareOp op = CompareOp::Equal;
    bool isText = false;  // for values: text rather than a whole number
    std::string column;   // Column: name from the TableDef
    int field = -1;       // Column: index into TableDef::fields (-1 for a memo)
    Value value;          // Constant
    std::vector<std::shared_ptr<const BoundNode>> children;
    std::string table;                  // Exists: the table read, as SQL
    std::string keep;                   // Exists: the key's keep predicate (may be empty)
    std::vector<std::string> keyParts;  // Exists: the key column each child is compared with
    std::string outer;                  // Exists: the filtered table as named in SQL
};

}  // namespace detail

namespace {

using detail::BoundNode;
using detail::CompareOp;
using detail::FilterNode;
using NodePtr = std::shared_ptr<const FilterNode>;
using BoundPtr = std::shared_ptr<const BoundNode>;

struct Failure {
    int position;
    std::string message;
};

[[noreturn]] void fail(int position, std::string message) {
    throw Failure{position, std::move(message)};
}

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------------------------
// Lexer

enum class Tok {
    End,
    Number,
    Text,
    Name,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Compare,
    And,
    Or,
    Not,
    Upper,
    Today,
    Exists,
    Comma
};

struct Token {
    Tok kind = Tok::End;
    int position = 0;
    int end = 0;
    std::string text;  // Text: the literal; Name: the name as written
    std::int64_t number = 0;
    CompareOp op = CompareOp::Equal;
};

class Lexer {
  public:
    explicit Lexer(std::string_view src) : src_(src) {}

    Token next() {
        while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t' ||
                                      src_[pos_] == '\r' || src_[pos_] == '\n'))
            ++pos_;
        Token t;
        t.position = static_cast<int>(pos_);
        if (pos_ >= src_.size()) {
            t.end = t.position;
            return t;
        }
        char c = src_[pos_];
        if (c == '\'' || c == '"') {
            lexText(t, c);
        } else if (isDigit(c) || (c == '-' && pos_ + 1 < src_.size() && isDigit(src_[pos_ + 1]))) {
            lexNumber(t);
        } else if (isNameStart(c)) {
            lexName(t);
        } else {
            lexPunctuation(t, c);
        }
        t.end = static_cast<int>(pos_);
        return t;
    }

    // Up to 20 bytes of the source at a token, for messages.
    std::string snippet(const Token& t) const {
        return cutBytes(src_.substr(t.position, t.end - t.position), 20);
    }

  private:
    int at() const { return static_cast<int>(pos_); }

    // '' inside single quotes (and "" inside double quotes) stands for one quote character.
    void lexText(Token& t, char quote) {
        ++pos_;
        for (;;) {
            if (pos_ >= src_.size()) fail(t.position, "text is not closed with its quote");
            if (src_[pos_] == quote) {
                if (pos_ + 1 < src_.size() && src_[pos_ + 1] == quote) {
                    t.text += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            t.text += src_[pos_++];
        }
        t.kind = Tok::Text;
    }

    void lexNumber(Token& t) {
        bool negative = src_[pos_] == '-';
        if (negative) ++pos_;
        std::uint64_t magnitude = 0;
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        while (pos_ < src_.size() && isDigit(src_[pos_])) {
            auto digit = static_cast<std::uint64_t>(src_[pos_] - '0');
            if (magnitude > (limit - digit) / 10) fail(t.position, "the number is too large");
            magnitude = magnitude * 10 + digit;
            ++pos_;
        }
        if (pos_ < src_.size() && (isNameChar(src_[pos_]) || src_[pos_] == '.'))
            fail(at(), "a whole number may not be followed by this character");
        t.kind = Tok::Number;
        t.number = negative ? static_cast<std::int64_t>(0 - magnitude)
                            : static_cast<std::int64_t>(magnitude);
    }

    // A name, optionally "PRE:Name"; bare words AND, OR, NOT, UPPER, TODAY and EXISTS are
    // keywords.
    void lexName(Token& t) {
        while (pos_ < src_.size() && isNameChar(src_[pos_]))
            ++pos_;
        bool prefixed = false;
        if (pos_ < src_.size() && src_[pos_] == ':') {
            ++pos_;
            if (pos_ >= src_.size() || !isNameStart(src_[pos_]))
                fail(at(), "a field name must follow the colon");
            while (pos_ < src_.size() && isNameChar(src_[pos_]))
                ++pos_;
            prefixed = true;
        }
        t.text = std::string(src_.substr(t.position, pos_ - t.position));
        t.kind = Tok::Name;
        if (prefixed) return;
        static constexpr std::pair<std::string_view, Tok> kKeywords[] = {
            {"AND", Tok::And},     {"OR", Tok::Or},       {"NOT", Tok::Not},
            {"UPPER", Tok::Upper}, {"TODAY", Tok::Today}, {"EXISTS", Tok::Exists}};
        for (const auto& [word, kind] : kKeywords)
            if (sameName(t.text, word)) t.kind = kind;
    }

    // Two-character operators are listed before their one-character beginnings.
    void lexPunctuation(Token& t, char c) {
        struct Symbol {
            std::string_view text;
            Tok kind;
            CompareOp op;
        };
        static constexpr Symbol kSymbols[] = {
            {"<=", Tok::Compare, CompareOp::LessOrEqual},
            {">=", Tok::Compare, CompareOp::GreaterOrEqual},
            {"<>", Tok::Compare, CompareOp::NotEqual},
            {"=", Tok::Compare, CompareOp::Equal},
            {"<", Tok::Compare, CompareOp::Less},
            {">", Tok::Compare, CompareOp::Greater},
            {"(", Tok::LParen, CompareOp::Equal},
            {")", Tok::RParen, CompareOp::Equal},
            {"[", Tok::LBracket, CompareOp::Equal},
            {"]", Tok::RBracket, CompareOp::Equal},
            {",", Tok::Comma, CompareOp::Equal},
        };
        for (const Symbol& sym : kSymbols) {
            if (src_.substr(pos_, sym.text.size()) == sym.text) {
                t.kind = sym.kind;
                t.op = sym.op;
                pos_ += sym.text.size();
                return;
            }
        }
        if (std::isprint(static_cast<unsigned char>(c)))
            fail(at(), std::string("unexpected character '") + c + "'");
        fail(at(), "unexpected character");
    }

    std::string_view src_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parser

constexpr const char* kExpectedOperator = "expected a comparison operator (=, <>, <, >, <=, >=)";

class Parser {
  public:
    explicit Parser(std::string_view src) : lexer_(src) { advance(); }

    NodePtr run() {
        NodePtr root = parseOr();
        if (!root->isCondition()) fail(cur_.position, kExpectedOperator);
        if (cur_.kind != Tok::End) fail(cur_.position, "unexpected '" + lexer_.snippet(cur_) + "'");
        return root;
    }

  private:
    void advance() { cur_ = lexer_.next(); }

    void expect(Tok kind, const char* message) {
        if (cur_.kind != kind) fail(cur_.position, message);
        advance();
    }

    void enter(int position) {
        if (++depth_ > kMaxFilterDepth)
            fail(position, "parentheses, UPPER and EXISTS are nested too deeply (at most " +
                               std::to_string(kMaxFilterDepth) + " levels)");
    }

    // A chain of conditions joined by `joiner`; a parenthesized chain of the same kind is merged.
    template <class Next>
    NodePtr parseChain(Tok joiner, FilterNode::Kind kind, Next next) {
        NodePtr first = (this->*next)();
        if (cur_.kind != joiner) return first;
        auto chain = std::make_shared<FilterNode>();
        chain->kind = kind;
        chain->position = first->position;
        auto add = [&](NodePtr n) {
            if (!n->isCondition()) fail(cur_.position, kExpectedOperator);
            if (n->kind == kind) {
                chain->children.insert(chain->children.end(), n->children.begin(),
                                       n->children.end());
            } else {
                chain->children.push_back(std::move(n));
            }
        };
        add(std::move(first));
        while (cur_.kind == joiner) {
            advance();
            add((this->*next)());
        }
        return chain;
    }

    NodePtr parseOr() { return parseChain(Tok::Or, FilterNode::Kind::Or, &Parser::parseAnd); }
    NodePtr parseAnd() {
        return parseChain(Tok::And, FilterNode::Kind::And, &Parser::parseComparison);
    }

    void countComparison(int position) {
        if (++comparisons_ > kMaxFilterComparisons)
            fail(position,
                 "too many comparisons (at most " + std::to_string(kMaxFilterComparisons) + ")");
    }

    NodePtr parseComparison() {
        NodePtr left = parsePrimary();
        if (cur_.kind != Tok::Compare) return left;
        auto node = std::make_shared<FilterNode>();
        node->kind = FilterNode::Kind::Compare;
        node->position = cur_.position;
        node->op = cur_.op;
        if (left->isCondition())
            fail(cur_.position, "a condition cannot be compared; join conditions with AND or OR");
        countComparison(cur_.position);
        advance();
        int rightPosition = cur_.position;
        NodePtr right = parsePrimary();
        if (right->isCondition())
            fail(rightPosition, "a condition cannot be compared; join conditions with AND or OR");
        node->children = {std::move(left), std::move(right)};
        return node;
    }

    NodePtr parsePrimary() {
        auto node = std::make_shared<FilterNode>();
        node->position = cur_.position;
        switch (cur_.kind) {
            case Tok::Number:
                node->kind = FilterNode::Kind::Number;
                node->number = cur_.number;
                advance();
                return node;
            case Tok::Text:
                node->kind = FilterNode::Kind::Text;
                node->text = std::move(cur_.text);
                advance();
                return node;
            case Tok::Name:
                return parseName(std::move(node));
            case Tok::LParen: {
                enter(cur_.position);
                advance();
                NodePtr inner = parseOr();
                expect(Tok::RParen, "expected ')'");
                --depth_;
                return inner;
            }
            case Tok::Upper: {
                enter(cur_.position);
                advance();
                expect(Tok::LParen, "expected '(' after UPPER");
                NodePtr arg = parseOr();
                if (arg->isCondition())
                    fail(node->position, "UPPER needs a value, not a condition");
                expect(Tok::RParen, "expected ')'");
                --depth_;
                node->kind = FilterNode::Kind::Upper;
                node->children = {std::move(arg)};
                return node;
            }
            case Tok::Today:
                node->kind = FilterNode::Kind::Today;
                advance();
                if (cur_.kind == Tok::LParen) {
                    advance();
                    expect(Tok::RParen, "TODAY takes no argument: expected ')'");
                }
                return node;
            case Tok::Exists:
                return parseExists(std::move(node));
            case Tok::Not:
                fail(cur_.position,
                     "NOT is not part of the filter language; use the opposite comparison");
            default:
                fail(cur_.position, "expected a value");
        }
    }

    // EXISTS PRE:KEY_NAME(value, ...): the values of the key's first components, each counted as
    // a comparison.
    NodePtr parseExists(std::shared_ptr<FilterNode> node) {
        enter(node->position);
        advance();
        if (cur_.kind != Tok::Name || cur_.text.find(':') == std::string::npos)
            fail(cur_.position, "expected a key after EXISTS, as PRE:KEY_NAME");
        node->kind = FilterNode::Kind::Exists;
        node->text = std::move(cur_.text);
        advance();
        expect(Tok::LParen, "expected '(' after the key");
        for (;;) {
            const int position = cur_.position;
            countComparison(position);
            NodePtr value = parseOr();
            if (value->isCondition()) fail(position, "EXISTS needs values, not conditions");
            node->children.push_back(std::move(value));
            if (cur_.kind != Tok::Comma) break;
            advance();
        }
        expect(Tok::RParen, "expected ',' or ')'");
        --depth_;
        return node;
    }

    NodePtr parseName(std::shared_ptr<FilterNode> node) {
        node->kind = FilterNode::Kind::Name;
        node->text = std::move(cur_.text);
        advance();
        if (cur_.kind == Tok::LParen) fail(node->position, "unknown function " + node->text);
        if (cur_.kind != Tok::LBracket) return node;
        advance();
        if (cur_.kind != Tok::Number) fail(cur_.position, "expected an element number");
        if (cur_.number < 1) fail(cur_.position, "element numbers start at 1");
        // Any number past every field's elements is reported as out of range when compiled.
        node->element = cur_.number > 1000000 ? 1000000 : static_cast<int>(cur_.number);
        advance();
        expect(Tok::RBracket, "expected ']'");
        return node;
    }

    Lexer lexer_;
    Token cur_;
    int depth_ = 0;
    int comparisons_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Binder

class Binder {
  public:
    Binder(const TableDef& table, const FilterBindings& bindings)
        : table_(table), bindings_(bindings) {}

    BoundPtr bind(const FilterNode& n) {
        auto out = std::make_shared<BoundNode>();
        switch (n.kind) {
            case FilterNode::Kind::Or:
            case FilterNode::Kind::And:
                out->kind =
                    n.kind == FilterNode::Kind::Or ? BoundNode::Kind::Or : BoundNode::Kind::And;
                for (const auto& c : n.children)
                    out->children.push_back(bind(*c));
                return out;
            case FilterNode::Kind::Compare: {
                BoundPtr left = bind(*n.children[0]);
                BoundPtr right = bind(*n.children[1]);
                if (left->isText != right->isText) fail(n.position, "compares a number with text");
                out->kind = BoundNode::Kind::Compare;
                out->op = n.op;
                out->isText = left->isText;
                out->children = {std::move(left), std::move(right)};
                return out;
            }
            case FilterNode::Kind::Number:
                return constant(n.number);
            case FilterNode::Kind::Text:
                return constant(trimRight(n.text));
            case FilterNode::Kind::Today:
                return constant(bindings_.today);
            case FilterNode::Kind::Name:
                return name(n);
            case FilterNode::Kind::Upper: {
                BoundPtr arg = bind(*n.children[0]);
                if (!arg->isText) fail(n.position, "UPPER needs text, not a number");
                if (arg->kind == BoundNode::Kind::Constant)
                    return constant(upperCase(std::get<std::string>(arg->value)));
                out->kind = BoundNode::Kind::Upper;
                out->isText = true;
                out->children = {std::move(arg)};
                return out;
            }
            case FilterNode::Kind::Exists:
                return exists(n);
        }
        fail(n.position, "unsupported expression");
    }

  private:
    static BoundPtr constant(Value v) {
        auto out = std::make_shared<BoundNode>();
        out->kind = BoundNode::Kind::Constant;
        out->isText = std::holds_alternative<std::string>(v);
        out->value = std::move(v);
        return out;
    }

    // The other table's key as a keyed get compares it: each value brought to the stored form of
    // its component (trimmed, cut to width) and folded where the key ignores letter case; a field
    // of this table compared with a folded component through its own fold column.
    BoundPtr exists(const FilterNode& n) {
        const std::string_view full = n.text;
        const std::size_t colon = full.find(':');
        const TableDef* other = findTable(full.substr(0, colon));
        if (!other) fail(n.position, "unknown table " + std::string(full.substr(0, colon)));
        const KeyDef* key = other->findKey(full.substr(colon + 1));
        if (!key)
            fail(n.position, other->label + " has no key " + std::string(full.substr(colon + 1)));
        if (other->encrypted) fail(n.position, "EXISTS cannot read " + other->label);
        if (n.children.size() > key->components.size())
            fail(n.position, n.text + " has " + std::to_string(key->components.size()) +
                                 " components, fewer than the values given");
        auto out = std::make_shared<BoundNode>();
        out->kind = BoundNode::Kind::Exists;
        out->table = readTableName(*other);
        out->keep = keepPredicate(*other, *key);
        out->outer = sqlName(table_.encrypted ? "m_" + table_.storedName : table_.storedName);
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            const FieldDef& f = other->fields[key->components[i].field];
            const bool text = f.type == FieldType::String;
            const bool folded = text && !key->caseSensitive;
            BoundPtr v = bind(*n.children[i]);
            if (v->isText != text)
                fail(n.children[i]->position, "compares a number with text (" + f.name + ")");
            if (v->kind == BoundNode::Kind::Constant) {
                Row row = emptyRow(*other);
                row.values[f.slot] = v->value;
                Value stored = normalizedField(f, 0, row);
                v = constant(folded ? Value(foldCase(std::get<std::string>(stored))) : stored);
            } else if (folded) {
                if (v->kind != BoundNode::Kind::Column || v->field < 0 ||
                    !needsFold(table_, v->field))
                    fail(n.children[i]->position,
                         f.name +
                             " is compared without letter case: give a bound name, a text "
                             "or a field of a key that ignores letter case");
                auto column = std::make_shared<BoundNode>(*v);
                column->column = foldColumn(table_, v->field);
                v = std::move(column);
            }
            out->keyParts.push_back(keyColumn(*other, *key, static_cast<int>(i)));
            out->children.push_back(std::move(v));
        }
        return out;
    }

    // Fields with the table's prefix first, then bound names, then fields without prefix.
    BoundPtr name(const FilterNode& n) {
        std::string_view full = n.text;
        auto colon = full.find(':');
        bool prefixed = colon != std::string_view::npos;
        std::string_view bare = prefixed ? full.substr(colon + 1) : full;
        bool ownPrefix = prefixed && sameName(full.substr(0, colon), table_.prefix);

        if (ownPrefix)
            if (BoundPtr column = findColumn(n, bare)) return column;
        if (const Value* v = bindings_.find(full)) {
            if (n.element) fail(n.position, n.text + " has no elements");
            if (const auto* s = std::get_if<std::string>(v)) return constant(trimRight(*s));
            return constant(*v);
        }
        if (!prefixed)
            if (BoundPtr column = findColumn(n, bare)) return column;
        if (ownPrefix) fail(n.position, table_.label + " has no field " + std::string(bare));
        if (prefixed) fail(n.position, n.text + " is not a field of " + table_.label);
        fail(n.position, "unknown name " + n.text);
    }

    // A column for a field or memo name; null when the table has none by that name.
    BoundPtr findColumn(const FilterNode& n, std::string_view bare) {
        auto out = std::make_shared<BoundNode>();
        out->kind = BoundNode::Kind::Column;
        int slot = 0;
        if (int f = table_.findField(bare); f >= 0) {
            const FieldDef& field = table_.fields[f];
            if (field.dims > 1 && (n.element < 1 || n.element > field.dims))
                fail(n.position, n.text + " needs an element number from [1] to [" +
                                     std::to_string(field.dims) + "]");
            if (field.dims == 1 && n.element) fail(n.position, n.text + " has no elements");
            slot = field.slot + (field.dims > 1 ? n.element - 1 : 0);
            out->isText = field.type == FieldType::String;
            out->field = f;
        } else if (int m = table_.findMemo(bare); m >= 0) {
            if (n.element) fail(n.position, n.text + " has no elements");
            slot = table_.memos[m].slot;
            out->isText = true;
        } else {
            return nullptr;
        }
        out->column = table_.columnName(slot);
        return out;
    }

    const TableDef& table_;
    const FilterBindings& bindings_;
};

// ---------------------------------------------------------------------------------------------
// SQL text

const char* sqlOperator(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return " = ";
        case CompareOp::NotEqual:
            return " <> ";
        case CompareOp::Less:
            return " < ";
        case CompareOp::Greater:
            return " > ";
        case CompareOp::LessOrEqual:
            return " <= ";
        case CompareOp::GreaterOrEqual:
            return " >= ";
    }
    return " = ";
}

void appendIdentifier(std::string& sql, const std::string& name) {
    sql += '"';
    for (char c : name) {
        if (c == '"') sql += '"';
        sql += c;
    }
    sql += '"';
}

void render(const BoundNode& n, std::string& sql, std::vector<Value>& params,
            std::string_view indexable);

// A value of the filtered table inside an EXISTS sub-select: its columns named through the table.
void renderOuter(const BoundNode& n, const std::string& outer, std::string& sql,
                 std::vector<Value>& params) {
    switch (n.kind) {
        case BoundNode::Kind::Column:
            sql += outer + '.';
            appendIdentifier(sql, n.column);
            return;
        case BoundNode::Kind::Upper:
            sql += "tp_upper(";
            renderOuter(*n.children[0], outer, sql, params);
            sql += ')';
            return;
        default:
            render(n, sql, params, {});
    }
}

// An OR chain always comes in parentheses, so every condition is a term that joins with AND.
void render(const BoundNode& n, std::string& sql, std::vector<Value>& params,
            std::string_view indexable) {
    switch (n.kind) {
        case BoundNode::Kind::Or:
        case BoundNode::Kind::And: {
            bool isOr = n.kind == BoundNode::Kind::Or;
            if (isOr) sql += '(';
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                if (i) sql += isOr ? " OR " : " AND ";
                render(*n.children[i], sql, params, indexable);
            }
            if (isOr) sql += ')';
            return;
        }
        case BoundNode::Kind::Compare:
            render(*n.children[0], sql, params, indexable);
            sql += sqlOperator(n.op);
            render(*n.children[1], sql, params, indexable);
            // Text compares byte for byte whatever collation the store gives its columns.
            if (n.isText) sql += " COLLATE BINARY";
            return;
        case BoundNode::Kind::Column:
            // Unary plus keeps the column out of index choice (see appendSql).
            if (n.column != indexable) sql += '+';
            appendIdentifier(sql, n.column);
            return;
        case BoundNode::Kind::Constant:
            sql += '?';
            params.push_back(n.value);
            return;
        case BoundNode::Kind::Upper:
            sql += "tp_upper(";
            render(*n.children[0], sql, params, indexable);
            sql += ')';
            return;
        case BoundNode::Kind::Exists:
            // The other table gets an alias, so the filtered table's own name always means the
            // filtered table (even when both are the same); the key's columns are compared as its
            // index holds them, so the index (partial, under its keep predicate) finds the record.
            sql += "EXISTS (SELECT 1 FROM " + n.table + " AS \"_x\" WHERE ";
            if (!n.keep.empty()) sql += n.keep + " AND ";
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                if (i) sql += " AND ";
                sql += "\"_x\"." + n.keyParts[i] + " = ";
                renderOuter(*n.children[i], n.outer, sql, params);
            }
            sql += ')';
            return;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string FilterError::describe() const {
    if (position < 0) return message;
    return message + " at position " + std::to_string(position + 1);
}

void FilterBindings::set(std::string name, Value value) {
    for (auto& [n, v] : values_) {
        if (sameName(n, name)) {
            v = std::move(value);
            return;
        }
    }
    values_.emplace_back(std::move(name), std::move(value));
}

const Value* FilterBindings::find(std::string_view name) const {
    for (const auto& [n, v] : values_)
        if (sameName(n, name)) return &v;
    return nullptr;
}

void CompiledFilter::appendSql(std::string& sql, std::vector<Value>& params,
                               std::string_view indexable) const {
    if (!ok()) return;
    if (!root_) {
        sql += '1';
        return;
    }
    render(*root_, sql, params, indexable);
}

Filter::Filter() : state_(std::make_shared<detail::FilterState>()) {}

Filter Filter::parse(std::string_view text) {
    auto state = std::make_shared<detail::FilterState>();
    Filter f;
    try {
        state->text = std::string(text);
        if (text.size() > static_cast<std::size_t>(kMaxFilterLength)) {
            state->error = {
                "the filter is longer than " + std::to_string(kMaxFilterLength) + " characters",
                kMaxFilterLength};
        } else if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            state->root = Parser(text).run();
        }
    } catch (const Failure& e) {
        state->error = {e.message, e.position};
    } catch (const std::exception&) {
        state->error = {"the filter could not be read", -1};
    }
    f.state_ = std::move(state);
    return f;
}

bool Filter::valid() const {
    return state_->error.ok();
}
bool Filter::empty() const {
    return valid() && !state_->root;
}
const std::string& Filter::text() const {
    return state_->text;
}
const FilterError& Filter::error() const {
    return state_->error;
}

CompiledFilter Filter::compile(const TableDef& table, const FilterBindings& bindings) const {
    CompiledFilter out;
    if (!valid()) {
        out.error_ = state_->error;
        return out;
    }
    if (!state_->root) return out;
    try {
        out.root_ = Binder(table, bindings).bind(*state_->root);
    } catch (const Failure& e) {
        out.error_ = {e.message, e.position};
    } catch (const std::exception&) {
        out.error_ = {"the filter could not be compiled", -1};
    }
    return out;
}

bool Filter::toSql(const TableDef& table, const FilterBindings& bindings, std::string& sql,
                   std::vector<Value>& params, FilterError* error) const {
    CompiledFilter compiled = compile(table, bindings);
    if (!compiled.ok()) {
        if (error) *error = compiled.error();
        return false;
    }
    compiled.appendSql(sql, params);
    return true;
}

}  // namespace tp::store
