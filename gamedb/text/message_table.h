#pragma once
// The program's own messages in the five languages: what it says beyond the phrase table (the
// database's notices and questions, import and copy results, the reports of cancelled tasks). Kept
// beside the phrase table and looked up as the phrases are: by number, in the current language
// (gamedb/text/language.h), or in a language given. Qt-free, constant, safe from any thread.
//
// A message is an id and its arguments: the texts say %1 .. %9 where an argument goes, so that each
// language puts it where its word order wants it. Texts and arguments are UTF-8 (a file name as the
// file system spells it, a name from a database through Cp1251ToUtf8). Texts that the system names
// as its own ("Error Opening database", "Create new?") stand in every language as they are.
// Files the program writes for later reading (the import logs) stay English; they do not use it.

#include "gamedb/text/phrase_table.h" // the languages

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

enum class TMsg : int {
    // Opening and storing a database.
    OpenNotAFile,
    OpenReadOnlyBecause,
    OpenNamesMissing,
    OpenNamesMissingWhy,
    OpenFolderNotWritable,
    OpenFileNotWritable,
    OpenCannotOpen,
    OpenIndexPartial,
    OpenCannotReadNames,
    OpenPartial,
    CreateNewQuestion,
    NameListFull,
    NameFileNotWritten,
    // What an open found of an interrupted replacement, import or copy, and why it reads only.
    ReplaceJournalUnusableWhy,
    ReplaceJournalUnusableNote,
    ReplaceNowWhy,
    ReplaceFolderWhy,
    ReplaceNowOldNote,
    ReplaceNowNewNote,
    ReplaceFolderOldNote,
    ReplaceFolderNewNote,
    ReplaceFinishedNote,
    ImportNowWhy,
    ImportFolderWhy,
    ImportNowNote,
    ImportFolderNote,
    ImportFinishedNote,
    CommitPendingNote,
    CommitDoneNote,
    CopyJournalUnusableWhy,
    CopyJournalUnusableNote,
    CopyRunningWhy,
    CopyRunningNote,
    CopyFolderWhy,
    CopyFolderNote,
    CopyUndoFailedWhy,
    CopyUndoFailedNote,
    CopyUndoneNote,
    CopyNotUndoneYetWhy,
    // The statuses of the store, as words in a message.
    StatusOk,
    StatusNotOpen,
    StatusNoSuchGame,
    StatusDamaged,
    StatusBadGame,
    StatusTooManyNames,
    StatusReadOnly,
    StatusIoError,
    // A command that stopped: what, and the status.
    CommandStopped,
    IoError,
    IoErrorUnchanged,
    // Check database.
    CheckFaultyGame,
    CheckIndexEnds,
    CheckUnreadable,
    CheckNameMissing,
    CheckMovesDamaged,
    // Copy.
    CopyRefused,
    CopyTargetReadOnly,
    CopyIncomplete,
    CopyStoppedNotMade,
    CopyStoppedAsItWas,
    CopyStoppedNotUndone,
    CopyWhyCancelled,
    CopyWhyRefused,
    CopyWhyNames,
    CopyWarning,
    CopyCancelled,
    CopyUnreadable,
    // Sort, match, search, headers, tournaments.
    SortNotRenumbered,
    SortKeptNumbers,
    SortNotSorted,
    MatchRefused,
    MatchStopped,
    MatchUnreadable,
    MatchCancelledEarly,
    MatchCancelled,
    MatchPreparing,
    SearchCancelled,
    HeadersSetStopped,
    TournamentListNotMade,
    DeletedMarkNotChanged,
    DeletedMarksNotAll,
    GameNotStored,
    HeaderUnreadable,
    HeaderNotStored,
    // Imports.
    CannotOpenFile,
    CannotOpenFileWhy,
    CannotCreateDatabase,
    NothingImported,
    NothingImportedAsItWas,
    ChbRefusedVariant,
    ChbTargetOpen,
    ChbTargetOpenHere,
    ChbNotAFile,
    ChbReadIntoExisting,
    ChbReadIntoNew,
    ChbStoppedAt,
    ChbStoppedWhy,
    ChbWhyUnreadable,
    ChbWhyRefused,
    ChbCancelledKept,
    ChbCancelledNothing,
    ChbNoGames,
    ChbPartialRecord,
    ChbNotWhole,
    ChbNamesNotSaved,
    ChbNamesNotWritten,
    ChbNotInPlace,
    ChbPending,
    SeeLog,
    PdnNoVariant,
    PdnTargetOpen,
    PdnNotAFile,
    PdnReplaceQuestion,
    PdnNothingImported,
    PdnNothingImportedAsItWas,
    PdnCannotCreate,
    PdnCancelled,
    PdnCannotRead,
    PdnWhyRefused,
    PdnStopped,
    PdnCannotWrite,
    PdnCannotPlace,
    PdnPending,
    PdnStoppedLine,
    PdnImported,
    PdnLogListed,
    // PDN export.
    CannotWrite,
    ExportStopped,
    ExportCancelled,
    ExportUnreadable,
    // Opening books and the tree.
    BookCannotOpen,
    BookCannotRead,
    BookNotRegular,
    BookCannotReadGames,
    BookCancelled,
    BookNotWritten,
    BookDamagedLeftOut,
    BookInPlaceNotSynced,
    // The progress window.
    ProgressStopping,
    // The main window.
    GameNotLoaded,
    HelpPageMissing,
    PictureUnreadable,
    DiagramNotSaved,

    Count
};
constexpr int kMessageCount = static_cast<int>(TMsg::Count);

// One argument: a text (UTF-8) or a whole number (written in decimal digits).
class TMsgArg {
  public:
    TMsgArg(std::string_view text) : m_text(text) {}
    TMsgArg(const std::string& text) : m_text(text) {}
    TMsgArg(const char* text) : m_text(text ? text : "") {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char>, int> = 0>
    TMsgArg(T number) : m_text(std::to_string(number)) {}
    const std::string& Text() const { return m_text; }

  private:
    std::string m_text;
};

// The text of `id` in `language` (1..5; another value is English) with its arguments put in: %k
// takes argument k (1..9); %k without an argument stays as written.
std::string MessageText(TMsg id, int language, std::initializer_list<TMsgArg> args = {});
// The same in the current language.
std::string Msg(TMsg id, std::initializer_list<TMsgArg> args = {});
// The text as the table holds it, arguments not put in ("" for an id outside the table).
std::string_view MessageTemplate(TMsg id, int language);
