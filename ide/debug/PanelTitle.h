#pragma once

class QWidget;

// body under its title, as the run's panels show each part: the title's label names body for
// a screen reader and gives it the focus when its mnemonic is pressed.
QWidget* Titled(const char* utf8Title, QWidget* body, QWidget* parent);
