#pragma once

#include "editor/prizeeditor.h"
#include "format/prizetable.h"

#include <QByteArray>
#include <QUndoCommand>

namespace tessaron {

// The steps of the undo stack that change the prize table. Each changes the table through the
// editor and then shows the change; done again by a redo, or undone, it shows the design's list
// with the entry selected, whatever the frame showed.

// A prize added into the first free slot of a design.
class PrizeEditor::AddPrize : public QUndoCommand
{
public:
    // name: the bytes to store.
    AddPrize(PrizeEditor &editor, int design, int slot, const QByteArray &name);

    void undo() override;
    void redo() override;

private:
    PrizeEditor &m_editor;
    const int m_design;
    const int m_slot;
    const QByteArray m_name;
    // A free slot may hold a count, from the earlier Windows program.
    const quint8 m_freeCount;
    bool m_added = false;
};

// The spinner's steps on one entry; the steps that follow one another on the same entry are one
// step of the undo stack.
class PrizeEditor::CountPrize : public QUndoCommand
{
public:
    CountPrize(PrizeEditor &editor, int design, int slot, quint8 count);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override;
    void redo() override;

private:
    PrizeEditor &m_editor;
    const int m_design;
    const int m_slot;
    const quint8 m_before;
    quint8 m_after;
    bool m_counted = false;
};

// An entry removed from a design's list; the entries after it move up.
class PrizeEditor::RemovePrize : public QUndoCommand
{
public:
    RemovePrize(PrizeEditor &editor, int design, int slot);

    void undo() override;
    void redo() override;

private:
    PrizeEditor &m_editor;
    const int m_design;
    const int m_slot;
    const QByteArray m_name;
    const quint8 m_count;
};

// A prize's name changed; its count and place stay.
class PrizeEditor::RenamePrize : public QUndoCommand
{
public:
    // name: the new name's bytes.
    RenamePrize(PrizeEditor &editor, int design, int slot, const QByteArray &name);

    void undo() override;
    void redo() override;

private:
    void rename(const QByteArray &from, const QByteArray &to);

    PrizeEditor &m_editor;
    const int m_design;
    const int m_slot;
    const QByteArray m_before;
    const QByteArray m_after;
};

// The whole table replaced, by a kept version or by one with some of its records brought in.
class PrizeEditor::ReplaceRecords : public QUndoCommand
{
public:
    ReplaceRecords(PrizeEditor &editor, const PrizeTable &records, const QString &note,
                   std::optional<std::pair<int, int>> shown);

    void undo() override;
    void redo() override;

private:
    void showChange();

    PrizeEditor &m_editor;
    const PrizeTable m_before;
    const PrizeTable m_after;
    const QString m_note;
    const std::optional<std::pair<int, int>> m_shown;
};

} // namespace tessaron
