#pragma once
// The shell's language. The language, the phrase table and the table of the program's own messages
// live below the shell, in gamedb/, so that the database side says its messages in the user's
// language too; SetCurrentLanguage there is the one setting of it.

#include "gamedb/text/language.h"
