#pragma once

#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"

#include "realmouse.h"

// The main window's mouse gestures, made of realmouse's input: pictures dragged from the palette
// or a panel and dropped on a control, items of the prize list clicked.
namespace formmouse {

inline QPoint centreOf(tessaron::MainWindow &form, const QWidget *control)
{
    return realmouse::centreOf(&form, control);
}

inline void click(tessaron::MainWindow &form, const QWidget *control)
{
    realmouse::click(&form, centreOf(form, control));
}

// Drags one control (a palette picture, a panel) and drops it on another.
inline void dragOnto(tessaron::MainWindow &form, const QWidget *dragged, const QWidget *target)
{
    realmouse::dragAndDrop(&form, centreOf(form, dragged), centreOf(form, target));
}

inline void dropDesign(tessaron::MainWindow &form, int design, const QWidget *target)
{
    dragOnto(form, form.board().paletteImage(design), target);
}

inline void dropDesignOnPreview(tessaron::MainWindow &form, int design)
{
    dropDesign(form, design, form.editor().preview());
}

// The centre of row `row` of the prize list, in the window's coordinates.
inline QPoint itemPoint(tessaron::MainWindow &form, int row)
{
    const tessaron::ListBox *list = form.editor().prizeList();
    const QRect rect = list->visualItemRect(list->item(row));
    return list->viewport()->mapTo(&form, rect.center());
}

inline void clickItem(tessaron::MainWindow &form, int row)
{
    realmouse::click(&form, itemPoint(form, row));
}

} // namespace formmouse
