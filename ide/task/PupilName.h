#pragma once

#include <QString>

// The pupil's name as the reports give it: asked once, kept for the account in the user's
// configuration folder, since a lab's login names the computer's seat, not the child.
namespace PupilName {

// The file it is kept in.
QString SettingsFile();

// '' until one has been given.
QString Stored();
void Store(const QString& name);

} // namespace PupilName
