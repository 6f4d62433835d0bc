#pragma once
// Typing Turkish text into widgets in tests: one key event with text per character
// (QTest::keyClicks cannot send ö ü ç ş ğ İ ı).

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testenv {

inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Clears the named line edit under `root` and types `text` into it.
inline void typeInto(QWidget* root, const char* field, const QString& text)
{
    auto* e = root->findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_TRUE(e) << field;
    e->setFocus();
    e->clear();
    typeText(e, text);
}

// Clicks the named push button under `root`.
inline void clickButton(QWidget* root, const char* button)
{
    auto* b = root->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
}

}  // namespace testenv
