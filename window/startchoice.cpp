/*
 * Offers a way past a prize file that failed to load. A rescue version is offered when the records
 * have one, a new empty file when the file is missing, or a blank replacement when the text is
 * faulty. Each offer is a question whose other button ends the run. Declining returns the failure
 * marked as told, and a way in that then fails returns its own message. Nothing is returned when
 * the file ends up open.
 */
#include "window/startchoice.h"

#include "prizes/prizefileerror.h"
#include "records/recordkeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace tessaron {

namespace {

// Which of the two buttons Enter presses.
enum class Default { WayIn, End };

// Asks, the way in beside 「終了」; returns whether the user took it.
bool ask(QWidget *window, QMessageBox::Icon icon, const QString &text, const QString &wayIn,
         Default byDefault = Default::WayIn)
{
    qInfo("%s", qUtf8Printable(text));
    QMessageBox box(icon, window->windowTitle(), text, QMessageBox::NoButton, window);
    QPushButton *in = box.addButton(wayIn, QMessageBox::AcceptRole);
    QPushButton *end = box.addButton(QStringLiteral("終了"), QMessageBox::RejectRole);
    box.setDefaultButton(byDefault == Default::WayIn ? in : end);
    // Escape counts as 終了, so the answer is then false.
    box.setEscapeButton(end);
    box.exec();
    return box.clickedButton() == in;
}

} // namespace

std::optional<StartRefusal> offerWayIn(QWidget *window, RecordKeeper &records,
                                       const PrizeFileError &failure)
{
    const QString name = QFileInfo(records.path()).fileName();
    std::optional<PrizeFileError> wayInFailed;
    // A rescue comes first, whatever kind the failure is.
    if (const auto rescue = records.rescue()) {
        const QString text = failure.message()
            + QStringLiteral("\n\n「前の版で開く」を選ぶと、%1（%2 の状態）を %3 にして開きます。"
                             "今の %3 は %4 に残します。")
                  .arg(QFileInfo(rescue->path).fileName(),
                       rescue->time.toString(QStringLiteral("yyyy/MM/dd HH:mm")), name,
                       QDir::toNativeSeparators(records.versions().folderInUse()));
        // Declined: the message was already shown in the box.
        if (!ask(window, QMessageBox::Critical, text, QStringLiteral("前の版で開く")))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.openRescue();
    } else if (failure.kind() == PrizeFileError::Kind::Missing) {
        const QString text = failure.message()
            + QStringLiteral("\n\n「新しく作る」を選ぶと、景品データが空の %1 をフォルダー %2 "
                             "に作って開きます。")
                  .arg(name, QDir::toNativeSeparators(QFileInfo(records.target()).absolutePath()));
        if (!ask(window, QMessageBox::Question, text, QStringLiteral("新しく作る")))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.createBlank();
    } else if (failure.isFaultOfText()) {
        // Nothing to open instead: a blank file, but only when asked for, as it leaves the
        // records behind.
        const QString text = failure.message()
            + QStringLiteral("\n\n「新しく作る」を選ぶと、今の %1 を %2 に残してから、景品データが"
                             "空の %1 にして開きます。")
                  .arg(name, QDir::toNativeSeparators(records.versions().folderInUse()));
        // Enter picks 終了 here, unlike in the other two questions.
        if (!ask(window, QMessageBox::Critical, text, QStringLiteral("新しく作る"), Default::End))
            return StartRefusal {failure.message(), true};
        wayInFailed = records.openBlankInstead();
    } else {
        // No way in is offered: the failure returns at once, without a question.
        return StartRefusal {failure.message()};
    }
    // The user chose a way in but it failed, so that failure's message is returned instead.
    if (wayInFailed)
        return StartRefusal {wayInFailed->message()};
    return std::nullopt;
}

} // namespace tessaron
