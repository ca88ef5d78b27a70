#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tessaron {

// The form in which the overview's search compares texts: NFKC normalised and case folded (ICU's
// NFKC_Casefold), then hiragana written as katakana, so that the spellings a Japanese user takes
// for one word meet:
//     "ｶﾞ", "ガ", "が"   -> "ガ"
//     "ＡＢＣ", "Abc"     -> "abc"
//     "①　ｹｰｷ"           -> "1 ケーキ"
QString searchKey(QStringView text);

// The words of a search, each as its search key: the text split at spaces, full-width ones too.
//     "剣　ルビー "  -> {"剣", "ルビー"}
QStringList searchWords(QStringView search);

// Whether every word occurs in one of the keys; no words match everything.
bool matchesAllWords(const QStringList &words, const QStringList &keys);

} // namespace tessaron
