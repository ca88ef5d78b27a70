#pragma once

#include "format/prizetable.h"

#include <QIcon>

#include <array>

namespace tessaron {

// The pictures of the prize designs for the rows of a table, each made when it is first drawn, at
// both sizes, so that it is drawn sharp on a screen scaled by two.
class DesignIcons
{
public:
    QIcon of(int design) const;

private:
    // By design, from the first prize design on.
    mutable std::array<QIcon, PrizeTable::DesignCount> m_icons;
};

} // namespace tessaron
