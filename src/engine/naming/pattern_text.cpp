#include "engine/naming/pattern_text.h"

#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <variant>
#include <vector>

#include "engine/naming/option_words.h"
#include "platform/folder_separator.h"

namespace kestrova {
namespace {

// One word or separator of a pattern text, with its place in its list of words.
struct Token {
  bool Part = false;
  int Item = 0;  // the part's place, or the separator's, counted from 1
  QString Text;
};

struct Tokens {
  std::vector<Token> List;
  QString Error;
};

// Words in the order of option_words.h (item 1 first); none is the beginning of another,
// so the first that fits is the only one. `aliases` are further texts for an item.
struct Vocabulary {
  QStringList Parts;
  QList<std::pair<QString, int>> Aliases;
  QStringList Separators;
};

int SeparatorItem(const Vocabulary& words, QChar c) {
  const qsizetype at = words.Separators.indexOf(QString(c));
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// The part word that begins at `at`; item 0 when none does.
Token WordAt(const QString& text, qsizetype at, const Vocabulary& words) {
  const QStringView rest = QStringView(text).mid(at);
  for (qsizetype i = 0; i < words.Parts.size(); ++i) {
    if (rest.startsWith(words.Parts[i])) return {true, static_cast<int>(i) + 1, words.Parts[i]};
  }
  for (const auto& [alias, item] : words.Aliases) {
    if (rest.startsWith(alias)) return {true, item, alias};
  }
  return {true, 0, {}};
}

Tokens Tokenize(const QString& text, const Vocabulary& words) {
  Tokens tokens;
  qsizetype at = 0;
  while (at < text.size()) {
    if (const int item = SeparatorItem(words, text[at])) {
      tokens.List.push_back({false, item, text.mid(at, 1)});
      ++at;
      continue;
    }
    const Token word = WordAt(text, at, words);
    if (word.Item == 0) {
      // The unknown text runs up to the next separator or known word.
      qsizetype end = at + 1;
      while (end < text.size() && SeparatorItem(words, text[end]) == 0 &&
             WordAt(text, end, words).Item == 0) {
        ++end;
      }
      tokens.Error = QStringLiteral("unknown part \"%1\"; the parts are %2")
                         .arg(text.mid(at, end - at), words.Parts.join(QStringLiteral(", ")));
      return tokens;
    }
    at += word.Text.size();
    tokens.List.push_back(word);
  }
  return tokens;
}

// The words of `text`, or why they are no pattern: an unknown word, or more than `most`
// parts (`tooMany` says so).
Tokens WordsOf(const QString& text, const Vocabulary& words, size_t most, const QString& tooMany) {
  Tokens tokens = Tokenize(text, words);
  if (!tokens.Error.isEmpty()) return tokens;
  const auto parts = std::count_if(tokens.List.begin(), tokens.List.end(),
                                   [](const Token& token) { return token.Part; });
  if (static_cast<size_t>(parts) > most) tokens.Error = tooMany;
  return tokens;
}

template <size_t N>
QStringList WordList(const std::array<const char*, N>& words) {
  QStringList list;
  for (const char* word : words) list << QString::fromLatin1(word);
  return list;
}

template <size_t N>
QStringList CharacterList(const std::array<char, N>& characters) {
  QStringList list;
  for (const char character : characters) list << QString(QChar(character));
  return list;
}

const Vocabulary& FolderWords() {
  static const Vocabulary kWords = [] {
    return Vocabulary{WordList(kFolderPartWords), {}, CharacterList(kFolderSeparatorItems)};
  }();
  return kWords;
}

// The separators between parts; those before the first and after the last are the same
// without the blank.
const Vocabulary& NameWords() {
  static const Vocabulary kWords{
      WordList(kNamePartWords),
      {{QString::fromLatin1(kCustomTextWord), static_cast<int>(NamePart::Text) + 1}},
      CharacterList(kInnerSeparatorItems)};
  return kWords;
}

// Page 2's name row: a separator, then part and separator in turn, the last of its nine
// places again a separator; only those between parts take the blank.
constexpr size_t kNamePlaces = 9;

bool NamePlaceTakes(size_t place, const Token& token) {
  if (place == 0 || place + 1 == kNamePlaces) return !token.Part && token.Text != u" ";
  return token.Part == (place % 2 == 1);
}

template <typename Part>
std::variant<Part, char> PieceOf(const Token& token) {
  if (token.Part) return static_cast<Part>(token.Item - 1);
  return token.Text.at(0).toLatin1();
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

PatternParse<FolderPattern> ParseFolderPattern(const QString& text) {
  PatternParse<FolderPattern> result;
  const Tokens tokens = WordsOf(text, FolderWords(), 6, QStringLiteral("more than six parts"));
  if (!tokens.Error.isEmpty()) {
    result.Error = tokens.Error;
    return result;
  }
  // Part, separator, part, ...: page 2's row of eleven boxes.
  constexpr size_t kFolderPlaces = 11;
  size_t place = 0;
  const Token* previous = nullptr;
  const Token* last = tokens.List.empty() ? nullptr : &tokens.List.back();
  for (const Token& token : tokens.List) {
    const bool partPlace = place % 2 == 0;
    if (place == kFolderPlaces) {
      // Nothing follows the sixth part. A folder separator there ends the last folder, as
      // every preset's text ends, and the folder rule drops it anyway.
      if (&token == last && token.Text == kFolderSeparatorText) break;
      result.Error = QStringLiteral("no separator but %1 can follow the sixth part")
                         .arg(Quoted(kFolderSeparatorText));
    } else if (token.Part && !partPlace) {
      result.Error = QStringLiteral("a separator must stand between %1 and %2")
                         .arg(Quoted(previous->Text), Quoted(token.Text));
    } else if (!token.Part && partPlace) {
      result.Error =
          previous == nullptr
              ? QStringLiteral("the pattern must begin with a part, not %1").arg(Quoted(token.Text))
              : QStringLiteral("two separators in a row: %1")
                    .arg(Quoted(previous->Text + token.Text));
    }
    if (!result.Error.isEmpty()) {
      result.Parsed.Pieces.clear();
      return result;
    }
    result.Parsed.Pieces.push_back(PieceOf<FolderPart>(token));
    ++place;
    previous = &token;
  }
  return result;
}

PatternParse<NamePattern> ParseNamePattern(const QString& text) {
  PatternParse<NamePattern> result;
  const Tokens tokens = WordsOf(text, NameWords(), 4, QStringLiteral("more than four parts"));
  if (!tokens.Error.isEmpty()) {
    result.Error = tokens.Error;
    return result;
  }
  // Each word into the first place after the previous one that can hold it: if any order-
  // keeping placement exists, this one does.
  size_t place = 0;
  for (const Token& token : tokens.List) {
    while (place < kNamePlaces && !NamePlaceTakes(place, token)) ++place;
    if (place == kNamePlaces) {
      result.Parsed.Pieces.clear();
      result.Error =
          QStringLiteral(
              "%1 does not fit the boxes: one separator before the first part, between two "
              "parts and after the last, and a space only between parts")
              .arg(Quoted(token.Text));
      return result;
    }
    result.Parsed.Pieces.push_back(PieceOf<NamePart>(token));
    ++place;
  }
  return result;
}

QString FolderPatternText(const FolderPattern& pattern) {
  QString text;
  for (const FolderPiece& piece : pattern.Pieces) {
    if (const char* separator = std::get_if<char>(&piece)) {
      text += QChar(*separator);
    } else {
      text +=
          QString::fromLatin1(kFolderPartWords[static_cast<size_t>(std::get<FolderPart>(piece))]);
    }
  }
  return text;
}

QString NamePatternText(const NamePattern& pattern) {
  QString text;
  for (const NamePiece& piece : pattern.Pieces) {
    if (const char* separator = std::get_if<char>(&piece)) {
      text += QChar(*separator);
    } else {
      text += QString::fromLatin1(kNamePartWords[static_cast<size_t>(std::get<NamePart>(piece))]);
    }
  }
  return text;
}

}  // namespace kestrova
