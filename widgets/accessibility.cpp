#include "widgets/accessibility.h"

#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/picturecontrol.h"
#include "widgets/updown.h"

#include <QAccessibleWidget>

namespace tessaron {

namespace {

// A control named, unless the program names it, by the text it shows: a frame by its caption, the
// notice label by its text, as a label is.
class AccessibleByShownText : public QAccessibleWidget
{
public:
    using ShownText = QString (*)(const QWidget *);

    AccessibleByShownText(QWidget *control, QAccessible::Role role, ShownText shownText)
        : QAccessibleWidget(control, role)
        , m_shownText(shownText)
    { }

    QString text(QAccessible::Text type) const override
    {
        const QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && text.isEmpty())
            return m_shownText(widget());
        return text;
    }

private:
    const ShownText m_shownText;
};

// The spinner's value, read only: it changes by the arrows and the arrow keys, which also store
// it, while a value set from outside would only be shown.
class AccessibleUpDown : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleUpDown(UpDown *upDown)
        : QAccessibleWidget(upDown, QAccessible::SpinBox)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return QString::number(upDown()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return upDown()->value(); }
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return upDown()->maximum(); }
    QVariant minimumValue() const override { return upDown()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    UpDown *upDown() const { return static_cast<UpDown *>(widget()); }
};

// Qt asks for each class of an object from the most derived up, so a picture box is found as a
// picture control.
QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QByteArray name = className.toLatin1();
    if (name == PictureControl::staticMetaObject.className())
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (name == Frame::staticMetaObject.className())
        return new AccessibleByShownText(widget, QAccessible::Grouping, [](const QWidget *frame) {
            return static_cast<const Frame *>(frame)->caption();
        });
    if (name == NoticeLabel::staticMetaObject.className())
        return new AccessibleByShownText(
            widget, QAccessible::Notification,
            [](const QWidget *label) { return static_cast<const NoticeLabel *>(label)->text(); });
    if (name == UpDown::staticMetaObject.className())
        return new AccessibleUpDown(static_cast<UpDown *>(widget));
    // Qt leaves a plain widget a filler even when it is a window of its own.
    if (name == QWidget::staticMetaObject.className() && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(installed);
}

void renameAccessible(QWidget *control, const QString &name)
{
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
}

} // namespace tessaron
