/*
 * Maps design numbers 0 to 39 to their spoken Japanese names through a fixed table, and gives the
 * name of a panel's back.
 */
#include "designs/designnames.h"

#include <array>

namespace tessaron {

namespace {

// By design number; assets/design-mapping.tsv lists the same names beside the pictures' sources.
constexpr std::array<const char16_t *, 40> DesignNames {
    u"緑の丸", // 0
    u"赤いバツ", // 1
    u"オレンジのひし形", // 2
    u"青い四角", // 3
    u"星", // 4
    u"グッドサイン", // 5
    u"紫のハート", // 6
    u"ピースサイン", // 7
    u"プレゼント", // 8
    u"宝石", // 9
    u"指輪", // 10
    u"王冠", // 11
    u"剣", // 12
    u"盾", // 13
    u"トロフィー", // 14
    u"薬", // 15
    u"鍵", // 16
    u"コイン", // 17
    u"くまのぬいぐるみ", // 18
    u"ケーキ", // 19
    u"金メダル", // 20
    u"お金の袋", // 21
    u"ギター", // 22
    u"腕時計", // 23
    u"カメラ", // 24
    u"車", // 25
    u"風船", // 26
    u"キャンディ", // 27
    u"ドーナツ", // 28
    u"ゲーム機", // 29
    u"パズル", // 30
    u"シルクハット", // 31
    u"スニーカー", // 32
    u"ランドセル", // 33
    u"ロケット", // 34
    u"太鼓", // 35
    u"サッカーボール", // 36
    u"本", // 37
    u"アイスクリーム", // 38
    u"つぼ", // 39
};

} // namespace

QString designName(int design)
{
    // std::array::at throws std::out_of_range for a number outside 0 to 39, such as
    // Board::FaceDown. fromUtf16 reads the literal up to its terminating null.
    return QString::fromUtf16(DesignNames.at(design));
}

QString backName()
{
    // The back has no design number, so its name stands apart from the table.
    return QStringLiteral("裏");
}

} // namespace tessaron
