#pragma once

class Dialogs;
class IoPanel;
class JavaEditor;
class QMainWindow;
class QPlainTextEdit;
struct Processes;
struct Session;

// What the command handlers of every area work with.
struct CommandContext {
    Session& session;
    QMainWindow& window; // its caption names the file
    JavaEditor& editor;
    QPlainTextEdit& messages;
    Dialogs& dialogs;
    IoPanel& ioPanel; // hidden until the pupil shows it
    Processes& processes;
};
