/*
 * Builds the form in which search compares texts. ICU's NFKC_Casefold normaliser runs first, then
 * a pass moves each hiragana code unit 0x60 up to its katakana. searchWords splits a search's key
 * into words, and matchesAllWords tests each word as a substring of the keys.
 */
#include "designs/searchkey.h"

#include <unicode/unorm2.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tessaron {

namespace {

// ぁ (U+3041) to ゖ (U+3096), ゝ and ゞ lie 0x60 below their katakana.
constexpr char16_t FirstHiragana = 0x3041;
constexpr char16_t LastHiragana = 0x3096;
constexpr char16_t HiraganaIterationMark = 0x309D;
constexpr char16_t VoicedHiraganaIterationMark = 0x309E;
constexpr char16_t KatakanaOffset = 0x60;

// Works on single UTF-16 code units. Surrogates lie outside these ranges, so characters beyond the
// first plane pass through unchanged.
bool isHiragana(char16_t unit)
{
    return (unit >= FirstHiragana && unit <= LastHiragana) || unit == HiraganaIterationMark
        || unit == VoicedHiraganaIterationMark;
}

QString normalisedAndFolded(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfkcCasefold = unorm2_getNFKCCasefoldInstance(&status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU has no NFKC_Casefold: ") + u_errorName(status));
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const int32_t length = int32_t(text.size());
    // NFKC rarely lengthens a text by more than a few characters ("㍿" is four), so one try with
    // room to spare almost always suffices; ICU reports the length it needs otherwise.
    QString folded(length * 2 + 8, Qt::Uninitialized);
    // When the buffer is too small, ICU sets U_BUFFER_OVERFLOW_ERROR and returns the length it
    // needs, which the retry below uses.
    int32_t needed
        = unorm2_normalize(nfkcCasefold, source, length, reinterpret_cast<UChar *>(folded.data()),
                           int32_t(folded.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // The status must be cleared, because ICU functions do nothing when given a status that
        // already holds a failure.
        status = U_ZERO_ERROR;
        folded.resize(needed);
        needed = unorm2_normalize(nfkcCasefold, source, length,
                                  reinterpret_cast<UChar *>(folded.data()), needed, &status);
    }
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU cannot normalise a text: ")
                                 + u_errorName(status));
    // Cuts the buffer back to what ICU wrote. A 3-unit text gets room for 3 * 2 + 8 = 14 units and
    // then shrinks to its normalised length.
    folded.resize(needed);
    return folded;
}

} // namespace

QString searchKey(QStringView text)
{
    QString key = normalisedAndFolded(text);
    for (QChar &character : key) {
        // が (U+304C) becomes ガ (U+30AC).
        if (isHiragana(character.unicode()))
            character = QChar(character.unicode() + KatakanaOffset);
    }
    return key;
}

QStringList searchWords(QStringView search)
{
    // NFKC has already turned a full-width space (U+3000) into U+0020, so one split at ' ' covers
    // both. SkipEmptyParts drops runs of spaces and spaces at either end.
    return searchKey(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool matchesAllWords(const QStringList &words, const QStringList &keys)
{
    // all_of over no words is true, so an empty search matches. Each word must lie whole within
    // one single key; a word split across two keys does not match.
    return std::all_of(words.begin(), words.end(), [&keys](const QString &word) {
        return std::any_of(keys.begin(), keys.end(),
                           [&word](const QString &key) { return key.contains(word); });
    });
}

} // namespace tessaron
