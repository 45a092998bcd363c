#pragma once

#include <QObject>
#include <functional>

class CommandMap;
class FindBar;
class GotoLineBar;
class PositionStatus;
class QMenu;
class RecentFilesMenu;
struct CommandContext;

// Binds find and replace, go to line and the comment toggle; keeps the status bar and the
// recent files. The bars are made the first time they are asked for, so that start-up does
// not pay for them; placeBar puts one under the editor.
class EditingCommands : public QObject {
    Q_OBJECT
public:
    // open: opens a recent file the way "Открыть" opens the chosen one, asking about unsaved
    // text first.
    EditingCommands(CommandMap& commands, CommandContext& context, QMenu& recentMenu,
                    std::function<void(QWidget*)> placeBar,
                    std::function<void(const QString&)> open);

    FindBar* findBar() const { return m_findBar; }
    GotoLineBar* gotoLineBar() const { return m_gotoLine; }
    PositionStatus& status() const { return *m_status; }
    RecentFilesMenu& recentFiles() const { return *m_recent; }

private:
    FindBar& findBarMade();
    void toggleComment();
    void rememberActiveFile();

    CommandContext& m_context;
    std::function<void(QWidget*)> m_placeBar;
    FindBar* m_findBar = nullptr;
    GotoLineBar* m_gotoLine = nullptr;
    PositionStatus* m_status;
    RecentFilesMenu* m_recent;
};
