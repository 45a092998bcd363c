#pragma once

class CommandMap;
class JavaEditor;

// "Вид" → "Закрывать скобки и кавычки": switches the closing of brackets and quotes while
// typing, remembered for the user.
namespace AutoCloseCommand {
void bind(CommandMap& commands, JavaEditor& editor);
} // namespace AutoCloseCommand
