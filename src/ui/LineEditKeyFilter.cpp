// Keeps keys a custom text field refuses (keyfilter::accepts) from reaching it.
#include "LineEditKeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class KeyFilter : public QObject
{
public:
    KeyFilter(keyfilter::Rule rule, QObject *parent) : QObject(parent), m_rule(rule) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (!edit)
            return false;
        // Shortcuts (copy, paste, undo) are not typed characters.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QChar c;
        if (key->key() == Qt::Key_Backspace)
            c = QChar(8);
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            c = QChar(13);
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            c = key->text().at(0);
        else
            return false; // arrows, Delete, Home and the like move or edit, they type nothing
        return !keyfilter::accepts(m_rule, edit->text(), c);
    }

private:
    keyfilter::Rule m_rule;
};

} // namespace

namespace keyfilter {

void install(QLineEdit *edit, Rule rule)
{
    edit->installEventFilter(new KeyFilter(rule, edit));
}

} // namespace keyfilter
