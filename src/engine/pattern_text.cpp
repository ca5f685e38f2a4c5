#include "engine/pattern_text.h"

#include <QStringList>
#include <QStringView>
#include <vector>

#include "engine/option_words.h"
#include "platform/folder_separator.h"

namespace kestrova {
namespace {

// One word or separator of a pattern text, with the item index it has in its box.
struct Token {
  bool part = false;
  int item = 0;  // the part's index, or the separator's index in the inner boxes
  QString text;
};

struct Tokens {
  std::vector<Token> list;
  QString error;
};

// Words are the box items in list order (index 1 first); none is the beginning of another,
// so the first that fits is the only one. `aliases` are further texts for an item.
struct Vocabulary {
  QStringList parts;
  QList<std::pair<QString, int>> aliases;
  QStringList separators;
};

int SeparatorItem(const Vocabulary& words, QChar c) {
  const qsizetype at = words.separators.indexOf(QString(c));
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// The part word that begins at `at`; item 0 when none does.
Token WordAt(const QString& text, qsizetype at, const Vocabulary& words) {
  const QStringView rest = QStringView(text).mid(at);
  for (qsizetype i = 0; i < words.parts.size(); ++i) {
    if (rest.startsWith(words.parts[i])) return {true, static_cast<int>(i) + 1, words.parts[i]};
  }
  for (const auto& [alias, item] : words.aliases) {
    if (rest.startsWith(alias)) return {true, item, alias};
  }
  return {true, 0, {}};
}

Tokens Tokenize(const QString& text, const Vocabulary& words) {
  Tokens tokens;
  qsizetype at = 0;
  while (at < text.size()) {
    if (const int item = SeparatorItem(words, text[at])) {
      tokens.list.push_back({false, item, text.mid(at, 1)});
      ++at;
      continue;
    }
    const Token word = WordAt(text, at, words);
    if (word.item == 0) {
      // The unknown text runs up to the next separator or known word.
      qsizetype end = at + 1;
      while (end < text.size() && SeparatorItem(words, text[end]) == 0 &&
             WordAt(text, end, words).item == 0) {
        ++end;
      }
      tokens.error = QStringLiteral("unknown part \"%1\"; the parts are %2")
                         .arg(text.mid(at, end - at), words.parts.join(QStringLiteral(", ")));
      return tokens;
    }
    at += word.text.size();
    tokens.list.push_back(word);
  }
  return tokens;
}

size_t PartCount(const Tokens& tokens) {
  size_t parts = 0;
  for (const Token& token : tokens.list) parts += token.part ? 1 : 0;
  return parts;
}

template <size_t N>
QStringList WordList(const std::array<const char*, N>& words) {
  QStringList list;
  for (const char* word : words) list << QString::fromLatin1(word);
  return list;
}

const Vocabulary& FolderWords() {
  static const Vocabulary words = [] {
    Vocabulary folder{WordList(kFolderPartWords), {}, {}};
    for (const char separator : kFolderSeparatorItems) folder.separators << QChar(separator);
    return folder;
  }();
  return words;
}

// The inner separator boxes' items; the outer boxes have the same without the blank.
const Vocabulary& NameWords() {
  static const Vocabulary words{WordList(kNamePartWords),
                                {{QString::fromLatin1(kCustomTextWord), kTextItem}},
                                WordList(kInnerSeparatorItems)};
  return words;
}

constexpr size_t kNameLeading = 0;
constexpr size_t kNameTrailing = 8;

bool IsOuterNameBox(size_t box) { return box == kNameLeading || box == kNameTrailing; }

bool NameBoxTakes(size_t box, const Token& token) {
  if (IsOuterNameBox(box)) return !token.part && token.item != kSpaceItem;
  return token.part == (box % 2 == 1);
}

int NameBoxItem(size_t box, const Token& token) {
  return IsOuterNameBox(box) ? token.item - 1 : token.item;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

FolderPatternBoxes ParseFolderPattern(const QString& text) {
  FolderPatternBoxes result;
  result.Boxes.fill(-1);
  const Tokens tokens = Tokenize(text, FolderWords());
  if (!tokens.error.isEmpty()) {
    result.Error = tokens.error;
    return result;
  }
  if (PartCount(tokens) > 6) {
    result.Error = QStringLiteral("more than six parts");
    return result;
  }
  // The row is one unbroken run from part box 1: part, separator, part, ...
  size_t box = 0;
  const Token* previous = nullptr;
  const Token* last = tokens.list.empty() ? nullptr : &tokens.list.back();
  for (const Token& token : tokens.list) {
    const bool partBox = box % 2 == 0;
    if (box == result.Boxes.size()) {
      // No box follows the sixth part. A folder separator there ends the last folder, as
      // every preset's text ends, and the folder rule drops it anyway.
      if (&token == last && token.text == kFolderSeparatorText) break;
      result.Error = QStringLiteral("no separator but %1 can follow the sixth part")
                         .arg(Quoted(kFolderSeparatorText));
    } else if (token.part && !partBox) {
      result.Error = QStringLiteral("a separator must stand between %1 and %2")
                         .arg(Quoted(previous->text), Quoted(token.text));
    } else if (!token.part && partBox) {
      result.Error =
          previous == nullptr
              ? QStringLiteral("the pattern must begin with a part, not %1").arg(Quoted(token.text))
              : QStringLiteral("two separators in a row: %1")
                    .arg(Quoted(previous->text + token.text));
    }
    if (!result.Error.isEmpty()) {
      result.Boxes.fill(-1);
      return result;
    }
    result.Boxes[box++] = token.item;
    previous = &token;
  }
  return result;
}

NamePatternBoxes ParseNamePattern(const QString& text) {
  NamePatternBoxes result;
  result.Boxes.fill(-1);
  const Tokens tokens = Tokenize(text, NameWords());
  if (!tokens.error.isEmpty()) {
    result.Error = tokens.error;
    return result;
  }
  if (PartCount(tokens) > 4) {
    result.Error = QStringLiteral("more than four parts");
    return result;
  }
  // Each word into the first box after the previous one that can hold it: if any order-
  // keeping placement exists, this one does, and it is the one the presets use.
  size_t box = 0;
  for (const Token& token : tokens.list) {
    while (box < result.Boxes.size() && !NameBoxTakes(box, token)) ++box;
    if (box == result.Boxes.size()) {
      result.Boxes.fill(-1);
      result.Error =
          QStringLiteral(
              "%1 does not fit the boxes: one separator before the first part, between two "
              "parts and after the last, and a space only between parts")
              .arg(Quoted(token.text));
      return result;
    }
    result.Boxes[box] = NameBoxItem(box, token);
    ++box;
  }
  return result;
}

QString FolderPatternText(const std::array<int, 11>& boxes) {
  const Vocabulary& words = FolderWords();
  QString text;
  for (size_t box = 0; box < boxes.size(); ++box) {
    const QStringList& items = box % 2 == 0 ? words.parts : words.separators;
    if (boxes[box] >= 1 && boxes[box] <= items.size()) text += items[boxes[box] - 1];
  }
  return text;
}

QString NamePatternText(const std::array<int, 9>& boxes) {
  const Vocabulary& words = NameWords();
  QString text;
  for (size_t box = 0; box < boxes.size(); ++box) {
    const bool part = !IsOuterNameBox(box) && box % 2 == 1;
    const int item = IsOuterNameBox(box) && boxes[box] >= 1 ? boxes[box] + 1 : boxes[box];
    const QStringList& items = part ? words.parts : words.separators;
    if (item >= 1 && item <= items.size()) text += items[item - 1];
  }
  return text;
}

QString FolderPresetText(const std::array<int, 11>& boxes) {
  return FolderPatternText(boxes) + kFolderSeparatorText;
}

}  // namespace kestrova
