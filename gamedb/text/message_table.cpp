/*
 * Holds the program's own messages in five languages and builds the text of one with its arguments
 * filled in. kRows has one row per TMsg, placed at the enum's value, and a compile-time check
 * enforces that, so MessageTemplate finds a row by indexing rather than by searching. MessageText
 * takes the template in a given language and replaces each %1..%9 by the matching argument; Msg
 * does the same in the process-wide current language. The table is constexpr data made of string
 * literals, so the views it hands out stay valid for the whole run.
 */
#include "gamedb/text/message_table.h"

#include "gamedb/text/language.h"

namespace {

// One message: its id, which must equal the row's position in kRows, and its template in each
// language. Templates mark arguments as %1 to %9 and may place them in any order, since
// MessageText substitutes by number, not by position: the Russian row of OpenIndexPartial puts %3
// before %2, and the Russian row of PdnImported puts %2 before %1.
struct TMessageRow {
    // Compared with the row's index by RowsInOrder; the lookup itself never reads it.
    TMsg id;
    // Column language - 1 for the languages 1..5 that CurrentLanguage returns, so the order of the
    // strings in every row must follow that numbering. A row given fewer strings than
    // kLanguageCount would leave the remaining columns as empty views, and MessageTemplate would
    // return "" for those languages.
    std::string_view text[kLanguageCount]; // English, Russian, Portuguese (Brazil), French, Italian
};

// In the register of the phrase table: the database is "база данных", "banco de dados", "base de
// données", "database"; a game "партия", "partida", "partie", "partita". A count that would need a
// plural form of its noun stands after a colon, so that every number reads right.
// clang-format off
constexpr TMessageRow kRows[] = {
    {TMsg::OpenNotAFile, {
        "Error Opening database: %1 is not a file (a folder, a pipe or a device, or it cannot be examined).",
        "Error Opening database: %1 — не файл (это папка, канал или устройство, либо его не удаётся проверить).",
        "Error Opening database: %1 não é um arquivo (é uma pasta, um pipe ou um dispositivo, ou não pode ser examinado).",
        "Error Opening database : %1 n'est pas un fichier (c'est un dossier, un tube ou un périphérique, ou il ne peut pas être examiné).",
        "Error Opening database: %1 non è un file (è una cartella, una pipe o un dispositivo, oppure non può essere esaminato)."}},
    {TMsg::OpenReadOnlyBecause, {
        "%1: the database is opened read-only.",
        "%1: база данных открыта только для чтения.",
        "%1: o banco de dados foi aberto somente para leitura.",
        "%1 : la base de données est ouverte en lecture seule.",
        "%1: il database è aperto in sola lettura."}},
    {TMsg::OpenNamesMissing, {
        "The name file %1 is missing: the database is opened read-only, with empty name lists.",
        "Файл имён %1 отсутствует: база данных открыта только для чтения, списки имён пусты.",
        "O arquivo de nomes %1 não existe: o banco de dados foi aberto somente para leitura, com as listas de nomes vazias.",
        "Le fichier des noms %1 est absent : la base de données est ouverte en lecture seule, avec des listes de noms vides.",
        "Il file dei nomi %1 manca: il database è aperto in sola lettura, con gli elenchi dei nomi vuoti."}},
    {TMsg::OpenNamesMissingWhy, {
        "its name file %1 is missing",
        "отсутствует её файл имён %1",
        "o seu arquivo de nomes %1 não existe",
        "son fichier des noms %1 est absent",
        "manca il suo file dei nomi %1"}},
    {TMsg::OpenFolderNotWritable, {
        "The folder of %1 cannot be written (%2)",
        "В папку файла %1 нельзя записывать (%2)",
        "Não é possível gravar na pasta de %1 (%2)",
        "Le dossier de %1 n'est pas accessible en écriture (%2)",
        "Non si può scrivere nella cartella di %1 (%2)"}},
    {TMsg::OpenFileNotWritable, {
        "%1 cannot be opened for writing (%2)",
        "Файл %1 нельзя открыть для записи (%2)",
        "%1 não pode ser aberto para gravação (%2)",
        "%1 ne peut pas être ouvert en écriture (%2)",
        "%1 non può essere aperto in scrittura (%2)"}},
    {TMsg::OpenCannotOpen, {
        "Error Opening database: cannot open %1 (%2).",
        "Error Opening database: не удаётся открыть %1 (%2).",
        "Error Opening database: não é possível abrir %1 (%2).",
        "Error Opening database : impossible d'ouvrir %1 (%2).",
        "Error Opening database: impossibile aprire %1 (%2)."}},
    {TMsg::OpenIndexPartial, {
        "The index file %1 ends in a partial record (%2 bytes after game %3)",
        "Индексный файл %1 заканчивается неполной записью (лишних байт после партии %3: %2)",
        "O arquivo de índice %1 termina com um registro incompleto (bytes após a partida %3: %2)",
        "Le fichier d'index %1 se termine par un enregistrement incomplet (octets après la partie %3 : %2)",
        "Il file indice %1 termina con un record incompleto (%2 byte dopo la partita %3)"}},
    {TMsg::OpenCannotReadNames, {
        "Error Opening database: cannot read the name file (%1).",
        "Error Opening database: не удаётся прочитать файл имён (%1).",
        "Error Opening database: não é possível ler o arquivo de nomes (%1).",
        "Error Opening database : impossible de lire le fichier des noms (%1).",
        "Error Opening database: impossibile leggere il file dei nomi (%1)."}},
    {TMsg::OpenPartial, {
        "Error Opening database: %1 is missing; the other files are left as they are.",
        "Error Opening database: файл %1 отсутствует; остальные файлы оставлены как есть.",
        "Error Opening database: %1 não existe; os outros arquivos foram deixados como estão.",
        "Error Opening database : %1 est absent ; les autres fichiers sont laissés tels quels.",
        "Error Opening database: %1 manca; gli altri file restano come sono."}},
    {TMsg::CreateNewQuestion, {
        "The database %1 does not exist. Create new?",
        "База данных %1 не существует. Create new?",
        "O banco de dados %1 não existe. Create new?",
        "La base de données %1 n'existe pas. Create new?",
        "Il database %1 non esiste. Create new?"}},
    {TMsg::NameListFull, {
        "The game was not stored: a name list of the database is full (65,536 names).",
        "Партия не сохранена: один из списков имён базы данных заполнен (65 536 имён).",
        "A partida não foi salva: uma lista de nomes do banco de dados está cheia (65.536 nomes).",
        "La partie n'a pas été enregistrée : une liste de noms de la base de données est pleine (65 536 noms).",
        "La partita non è stata salvata: un elenco di nomi del database è pieno (65.536 nomi)."}},
    {TMsg::NameFileNotWritten, {
        "Cannot write the name file %1",
        "Не удаётся записать файл имён %1",
        "Não é possível gravar o arquivo de nomes %1",
        "Impossible d'écrire le fichier des noms %1",
        "Impossibile scrivere il file dei nomi %1"}},

    {TMsg::ReplaceJournalUnusableWhy, {
        "the journal of an interrupted replacement of it cannot be used (%1)",
        "журнал её прерванной замены нельзя использовать (%1)",
        "o registro da sua substituição interrompida não pode ser usado (%1)",
        "le journal de son remplacement interrompu est inutilisable (%1)",
        "il registro della sua sostituzione interrotta non è utilizzabile (%1)"}},
    {TMsg::ReplaceJournalUnusableNote, {
        "The database %1 has a journal of an interrupted replacement that cannot be used (%2): the database is opened read-only as its files stand. Remove %3 once the games are checked.",
        "У базы данных %1 есть журнал прерванной замены, который нельзя использовать (%2): база данных открыта только для чтения в том виде, в каком сейчас лежат её файлы. Удалите %3, когда проверите партии.",
        "O banco de dados %1 tem um registro de uma substituição interrompida que não pode ser usado (%2): o banco de dados foi aberto somente para leitura, com os arquivos como estão. Remova %3 depois de conferir as partidas.",
        "La base de données %1 a un journal de remplacement interrompu inutilisable (%2) : elle est ouverte en lecture seule, avec ses fichiers tels qu'ils sont. Supprimez %3 une fois les parties vérifiées.",
        "Il database %1 ha un registro di una sostituzione interrotta non utilizzabile (%2): il database è aperto in sola lettura con i file così come sono. Elimina %3 dopo aver controllato le partite."}},
    {TMsg::ReplaceNowWhy, {
        "an interrupted replacement of it did not finish, and it cannot be finished now (%1)",
        "её прерванная замена не завершилась, и завершить её сейчас нельзя (%1)",
        "uma substituição interrompida dele não terminou e não pode ser concluída agora (%1)",
        "un remplacement interrompu n'a pas abouti et ne peut pas être terminé maintenant (%1)",
        "una sua sostituzione interrotta non è terminata e ora non può essere completata (%1)"}},
    {TMsg::ReplaceFolderWhy, {
        "an interrupted replacement of it did not finish, and its folder cannot be written to finish it",
        "её прерванная замена не завершилась, а в папку базы нельзя записывать, чтобы завершить замену",
        "uma substituição interrompida dele não terminou, e não é possível gravar na sua pasta para concluí-la",
        "un remplacement interrompu n'a pas abouti, et son dossier n'est pas accessible en écriture pour le terminer",
        "una sua sostituzione interrotta non è terminata, e non si può scrivere nella sua cartella per completarla"}},
    {TMsg::ReplaceNowOldNote, {
        "A replacement of the database %1 did not finish, and it cannot be finished now (%2): the database as it was is opened read-only.",
        "Замена базы данных %1 не завершилась, и завершить её сейчас нельзя (%2): база данных открыта только для чтения в прежнем виде.",
        "Uma substituição do banco de dados %1 não terminou e não pode ser concluída agora (%2): o banco de dados foi aberto somente para leitura como era antes.",
        "Un remplacement de la base de données %1 n'a pas abouti et ne peut pas être terminé maintenant (%2) : la base telle qu'elle était est ouverte en lecture seule.",
        "Una sostituzione del database %1 non è terminata e ora non può essere completata (%2): il database com'era prima è aperto in sola lettura."}},
    {TMsg::ReplaceNowNewNote, {
        "A replacement of the database %1 did not finish, and it cannot be finished now (%2): the new database is opened read-only.",
        "Замена базы данных %1 не завершилась, и завершить её сейчас нельзя (%2): новая база данных открыта только для чтения.",
        "Uma substituição do banco de dados %1 não terminou e não pode ser concluída agora (%2): o novo banco de dados foi aberto somente para leitura.",
        "Un remplacement de la base de données %1 n'a pas abouti et ne peut pas être terminé maintenant (%2) : la nouvelle base est ouverte en lecture seule.",
        "Una sostituzione del database %1 non è terminata e ora non può essere completata (%2): il nuovo database è aperto in sola lettura."}},
    {TMsg::ReplaceFolderOldNote, {
        "A replacement of the database %1 did not finish, and its folder cannot be written to finish it: the database as it was is opened read-only.",
        "Замена базы данных %1 не завершилась, а в папку базы нельзя записывать, чтобы её завершить: база данных открыта только для чтения в прежнем виде.",
        "Uma substituição do banco de dados %1 não terminou, e não é possível gravar na sua pasta para concluí-la: o banco de dados foi aberto somente para leitura como era antes.",
        "Un remplacement de la base de données %1 n'a pas abouti, et son dossier n'est pas accessible en écriture pour le terminer : la base telle qu'elle était est ouverte en lecture seule.",
        "Una sostituzione del database %1 non è terminata, e non si può scrivere nella sua cartella per completarla: il database com'era prima è aperto in sola lettura."}},
    {TMsg::ReplaceFolderNewNote, {
        "A replacement of the database %1 did not finish, and its folder cannot be written to finish it: the new database is opened read-only.",
        "Замена базы данных %1 не завершилась, а в папку базы нельзя записывать, чтобы её завершить: новая база данных открыта только для чтения.",
        "Uma substituição do banco de dados %1 não terminou, e não é possível gravar na sua pasta para concluí-la: o novo banco de dados foi aberto somente para leitura.",
        "Un remplacement de la base de données %1 n'a pas abouti, et son dossier n'est pas accessible en écriture pour le terminer : la nouvelle base est ouverte en lecture seule.",
        "Una sostituzione del database %1 non è terminata, e non si può scrivere nella sua cartella per completarla: il nuovo database è aperto in sola lettura."}},
    {TMsg::ReplaceFinishedNote, {
        "A replacement of the database %1 did not finish: the new database is now in place.",
        "Замена базы данных %1 не была завершена: теперь на месте новая база данных.",
        "Uma substituição do banco de dados %1 não tinha terminado: agora o novo banco de dados está no lugar.",
        "Un remplacement de la base de données %1 n'avait pas abouti : la nouvelle base est maintenant en place.",
        "Una sostituzione del database %1 non era terminata: ora il nuovo database è al suo posto."}},
    {TMsg::ImportNowWhy, {
        "an import into it stopped halfway, and it cannot be finished now (%1)",
        "импорт в неё остановился на полпути, и завершить его сейчас нельзя (%1)",
        "uma importação para ele parou no meio e não pode ser concluída agora (%1)",
        "une importation dans cette base s'est arrêtée à mi-chemin et ne peut pas être terminée maintenant (%1)",
        "un'importazione in esso si è fermata a metà e ora non può essere completata (%1)"}},
    {TMsg::ImportFolderWhy, {
        "an import into it stopped halfway, and its folder cannot be written to finish it",
        "импорт в неё остановился на полпути, а в папку базы нельзя записывать, чтобы его завершить",
        "uma importação para ele parou no meio, e não é possível gravar na sua pasta para concluí-la",
        "une importation dans cette base s'est arrêtée à mi-chemin, et son dossier n'est pas accessible en écriture pour la terminer",
        "un'importazione in esso si è fermata a metà, e non si può scrivere nella sua cartella per completarla"}},
    {TMsg::ImportNowNote, {
        "The database %1 was being replaced by an import that stopped halfway, and it cannot be finished now (%2): the imported database is opened read-only.",
        "База данных %1 заменялась импортом, который остановился на полпути, и завершить его сейчас нельзя (%2): импортированная база данных открыта только для чтения.",
        "O banco de dados %1 estava sendo substituído por uma importação que parou no meio e não pode ser concluída agora (%2): o banco de dados importado foi aberto somente para leitura.",
        "La base de données %1 était en cours de remplacement par une importation qui s'est arrêtée à mi-chemin et ne peut pas être terminée maintenant (%2) : la base importée est ouverte en lecture seule.",
        "Il database %1 veniva sostituito da un'importazione che si è fermata a metà e ora non può essere completata (%2): il database importato è aperto in sola lettura."}},
    {TMsg::ImportFolderNote, {
        "The database %1 was being replaced by an import that stopped halfway, and its folder cannot be written to finish it: the imported database is opened read-only.",
        "База данных %1 заменялась импортом, который остановился на полпути, а в папку базы нельзя записывать, чтобы его завершить: импортированная база данных открыта только для чтения.",
        "O banco de dados %1 estava sendo substituído por uma importação que parou no meio, e não é possível gravar na sua pasta para concluí-la: o banco de dados importado foi aberto somente para leitura.",
        "La base de données %1 était en cours de remplacement par une importation qui s'est arrêtée à mi-chemin, et son dossier n'est pas accessible en écriture pour la terminer : la base importée est ouverte en lecture seule.",
        "Il database %1 veniva sostituito da un'importazione che si è fermata a metà, e non si può scrivere nella sua cartella per completarla: il database importato è aperto in sola lettura."}},
    {TMsg::ImportFinishedNote, {
        "The database %1 was being replaced by an import that stopped halfway: the imported database is now in place.",
        "База данных %1 заменялась импортом, который остановился на полпути: теперь на месте импортированная база данных.",
        "O banco de dados %1 estava sendo substituído por uma importação que parou no meio: agora o banco de dados importado está no lugar.",
        "La base de données %1 était en cours de remplacement par une importation qui s'est arrêtée à mi-chemin : la base importée est maintenant en place.",
        "Il database %1 veniva sostituito da un'importazione che si è fermata a metà: ora il database importato è al suo posto."}},
    {TMsg::CommitPendingNote, {
        "The new files of %1 could not all be put in place (%2): that is finished when the database is next opened.",
        "Не все новые файлы %1 удалось поставить на место (%2): это будет завершено при следующем открытии базы данных.",
        "Nem todos os novos arquivos de %1 puderam ser colocados no lugar (%2): isso será concluído na próxima vez que o banco de dados for aberto.",
        "Les nouveaux fichiers de %1 n'ont pas tous pu être mis en place (%2) : ce sera terminé à la prochaine ouverture de la base de données.",
        "Non tutti i nuovi file di %1 hanno potuto essere messi al loro posto (%2): sarà completato alla prossima apertura del database."}},
    {TMsg::CommitDoneNote, {
        "The new database %1 is in place, but %2: the next open of the database finishes that.",
        "Новая база данных %1 на месте, но %2: это будет завершено при следующем открытии базы данных.",
        "O novo banco de dados %1 está no lugar, mas %2: isso será concluído na próxima abertura do banco de dados.",
        "La nouvelle base de données %1 est en place, mais %2 : ce sera terminé à la prochaine ouverture de la base.",
        "Il nuovo database %1 è al suo posto, ma %2: sarà completato alla prossima apertura del database."}},
    {TMsg::CopyJournalUnusableWhy, {
        "the journal of an interrupted copy into it cannot be used (%1)",
        "журнал прерванного копирования в неё нельзя использовать (%1)",
        "o registro de uma cópia interrompida para ele não pode ser usado (%1)",
        "le journal d'une copie interrompue dans cette base est inutilisable (%1)",
        "il registro di una copia interrotta in esso non è utilizzabile (%1)"}},
    {TMsg::CopyJournalUnusableNote, {
        "The database %1 has a journal of an interrupted copy that cannot be used (%2): the database is opened read-only as its files stand. Remove %3 once the games are checked.",
        "У базы данных %1 есть журнал прерванного копирования, который нельзя использовать (%2): база данных открыта только для чтения в том виде, в каком сейчас лежат её файлы. Удалите %3, когда проверите партии.",
        "O banco de dados %1 tem um registro de uma cópia interrompida que não pode ser usado (%2): o banco de dados foi aberto somente para leitura, com os arquivos como estão. Remova %3 depois de conferir as partidas.",
        "La base de données %1 a un journal de copie interrompue inutilisable (%2) : elle est ouverte en lecture seule, avec ses fichiers tels qu'ils sont. Supprimez %3 une fois les parties vérifiées.",
        "Il database %1 ha un registro di una copia interrotta non utilizzabile (%2): il database è aperto in sola lettura con i file così come sono. Elimina %3 dopo aver controllato le partite."}},
    {TMsg::CopyRunningWhy, {
        "a copy into it is running (process %1)",
        "в неё идёт копирование (процесс %1)",
        "uma cópia para ele está em andamento (processo %1)",
        "une copie dans cette base est en cours (processus %1)",
        "è in corso una copia in esso (processo %1)"}},
    {TMsg::CopyRunningNote, {
        "A copy into the database %1 is running (process %2): the database as it was before the copy is opened read-only.",
        "В базу данных %1 идёт копирование (процесс %2): база данных открыта только для чтения в том виде, какой она имела до копирования.",
        "Uma cópia para o banco de dados %1 está em andamento (processo %2): o banco de dados foi aberto somente para leitura como era antes da cópia.",
        "Une copie dans la base de données %1 est en cours (processus %2) : la base telle qu'elle était avant la copie est ouverte en lecture seule.",
        "È in corso una copia nel database %1 (processo %2): il database com'era prima della copia è aperto in sola lettura."}},
    {TMsg::CopyFolderWhy, {
        "an interrupted copy into it cannot be undone (its folder cannot be written)",
        "прерванное копирование в неё нельзя отменить (в её папку нельзя записывать)",
        "uma cópia interrompida para ele não pode ser desfeita (não é possível gravar na sua pasta)",
        "une copie interrompue dans cette base ne peut pas être annulée (son dossier n'est pas accessible en écriture)",
        "una copia interrotta in esso non può essere annullata (non si può scrivere nella sua cartella)"}},
    {TMsg::CopyFolderNote, {
        "A copy into the database %1 did not finish, and its folder cannot be written to undo it: the database as it was before the copy is opened read-only.",
        "Копирование в базу данных %1 не завершилось, а в её папку нельзя записывать, чтобы его отменить: база данных открыта только для чтения в том виде, какой она имела до копирования.",
        "Uma cópia para o banco de dados %1 não terminou, e não é possível gravar na sua pasta para desfazê-la: o banco de dados foi aberto somente para leitura como era antes da cópia.",
        "Une copie dans la base de données %1 n'a pas abouti, et son dossier n'est pas accessible en écriture pour l'annuler : la base telle qu'elle était avant la copie est ouverte en lecture seule.",
        "Una copia nel database %1 non è terminata, e non si può scrivere nella sua cartella per annullarla: il database com'era prima della copia è aperto in sola lettura."}},
    {TMsg::CopyUndoFailedWhy, {
        "an interrupted copy into it cannot be undone (%1)",
        "прерванное копирование в неё нельзя отменить (%1)",
        "uma cópia interrompida para ele não pode ser desfeita (%1)",
        "une copie interrompue dans cette base ne peut pas être annulée (%1)",
        "una copia interrotta in esso non può essere annullata (%1)"}},
    {TMsg::CopyUndoFailedNote, {
        "A copy into the database %1 did not finish, and it cannot be undone now (%2): the database as it was before the copy is opened read-only.",
        "Копирование в базу данных %1 не завершилось, и отменить его сейчас нельзя (%2): база данных открыта только для чтения в том виде, какой она имела до копирования.",
        "Uma cópia para o banco de dados %1 não terminou e não pode ser desfeita agora (%2): o banco de dados foi aberto somente para leitura como era antes da cópia.",
        "Une copie dans la base de données %1 n'a pas abouti et ne peut pas être annulée maintenant (%2) : la base telle qu'elle était avant la copie est ouverte en lecture seule.",
        "Una copia nel database %1 non è terminata e ora non può essere annullata (%2): il database com'era prima della copia è aperto in sola lettura."}},
    {TMsg::CopyUndoneNote, {
        "A copy into the database %1 did not finish: the games it had begun to add are taken out, and the database is as it was before it.",
        "Копирование в базу данных %1 не завершилось: партии, которые оно начало добавлять, удалены, и база данных такая же, как до него.",
        "Uma cópia para o banco de dados %1 não terminou: as partidas que ela começou a acrescentar foram retiradas, e o banco de dados está como era antes dela.",
        "Une copie dans la base de données %1 n'a pas abouti : les parties qu'elle avait commencé à ajouter ont été retirées, et la base est telle qu'elle était avant.",
        "Una copia nel database %1 non è terminata: le partite che aveva cominciato ad aggiungere sono state tolte, e il database è com'era prima."}},
    {TMsg::CopyNotUndoneYetWhy, {
        "an interrupted copy into it could not be undone yet (%1)",
        "прерванное копирование в неё пока не удалось отменить (%1)",
        "uma cópia interrompida para ele ainda não pôde ser desfeita (%1)",
        "une copie interrompue dans cette base n'a pas encore pu être annulée (%1)",
        "una copia interrotta in esso non ha ancora potuto essere annullata (%1)"}},

    {TMsg::StatusOk, {"ok", "ошибок нет", "sem erro", "aucune erreur", "nessun errore"}},
    {TMsg::StatusNotOpen, {"database not open", "база данных не открыта", "banco de dados não aberto", "base de données non ouverte", "database non aperto"}},
    {TMsg::StatusNoSuchGame, {"no such game", "нет такой партии", "partida inexistente", "partie inexistante", "partita inesistente"}},
    {TMsg::StatusDamaged, {"damaged", "партия повреждена", "partida danificada", "partie endommagée", "partita danneggiata"}},
    {TMsg::StatusBadGame, {"game cannot be stored", "партию нельзя сохранить", "a partida não pode ser salva", "la partie ne peut pas être enregistrée", "la partita non può essere salvata"}},
    {TMsg::StatusTooManyNames, {"name list full", "список имён заполнен", "lista de nomes cheia", "liste de noms pleine", "elenco dei nomi pieno"}},
    {TMsg::StatusReadOnly, {"database opened read-only", "база данных открыта только для чтения", "banco de dados aberto somente para leitura", "base de données ouverte en lecture seule", "database aperto in sola lettura"}},
    {TMsg::StatusIoError, {"file error", "ошибка файла", "erro de arquivo", "erreur de fichier", "errore di file"}},
    {TMsg::CommandStopped, {"%1: %2.", "%1: %2.", "%1: %2.", "%1 : %2.", "%1: %2."}},
    {TMsg::IoError, {"I/O error: %1", "Ошибка ввода-вывода: %1", "Erro de E/S: %1", "Erreur d'entrée-sortie : %1", "Errore di I/O: %1"}},
    {TMsg::IoErrorUnchanged, {
        "I/O error: %1. The database is unchanged.",
        "Ошибка ввода-вывода: %1. База данных не изменена.",
        "Erro de E/S: %1. O banco de dados não foi alterado.",
        "Erreur d'entrée-sortie : %1. La base de données n'a pas été modifiée.",
        "Errore di I/O: %1. Il database non è stato modificato."}},

    {TMsg::CheckFaultyGame, {"Game %1: %2.", "Партия %1: %2.", "Partida %1: %2.", "Partie %1 : %2.", "Partita %1: %2."}},
    {TMsg::CheckIndexEnds, {
        "the index file ends before it",
        "индексный файл заканчивается раньше неё",
        "o arquivo de índice termina antes dela",
        "le fichier d'index se termine avant elle",
        "il file indice finisce prima di essa"}},
    {TMsg::CheckUnreadable, {"it cannot be read", "её не удаётся прочитать", "ela não pode ser lida", "elle ne peut pas être lue", "non può essere letta"}},
    {TMsg::CheckNameMissing, {
        "a name of its header is missing from the name file (ERROR!!!)",
        "имени из её заголовка нет в файле имён (ERROR!!!)",
        "um nome do seu cabeçalho não está no arquivo de nomes (ERROR!!!)",
        "un nom de son en-tête manque dans le fichier des noms (ERROR!!!)",
        "un nome della sua intestazione manca nel file dei nomi (ERROR!!!)"}},
    {TMsg::CheckMovesDamaged, {"its moves are damaged", "её ходы повреждены", "os seus lances estão danificados", "ses coups sont endommagés", "le sue mosse sono danneggiate"}},

    {TMsg::CopyRefused, {
        "Error Opening database: %1: nothing was copied.",
        "Error Opening database: %1: ничего не скопировано.",
        "Error Opening database: %1: nada foi copiado.",
        "Error Opening database : %1 : rien n'a été copié.",
        "Error Opening database: %1: non è stato copiato nulla."}},
    {TMsg::CopyTargetReadOnly, {
        "%1 is opened read-only",
        "база %1 открыта только для чтения",
        "%1 está aberto somente para leitura",
        "%1 est ouvert en lecture seule",
        "%1 è aperto in sola lettura"}},
    {TMsg::CopyIncomplete, {
        "Error Opening database: %1 is incomplete (a file of it is missing).",
        "Error Opening database: база %1 неполна (одного из её файлов нет).",
        "Error Opening database: %1 está incompleto (falta um dos seus arquivos).",
        "Error Opening database : la base %1 est incomplète (il manque un de ses fichiers).",
        "Error Opening database: %1 è incompleto (manca uno dei suoi file)."}},
    {TMsg::CopyStoppedNotMade, {
        "Copying stopped (%1): nothing was copied; the database %2 was not made.",
        "Копирование прервано (%1): ничего не скопировано; база данных %2 не создана.",
        "A cópia parou (%1): nada foi copiado; o banco de dados %2 não foi criado.",
        "La copie s'est arrêtée (%1) : rien n'a été copié ; la base de données %2 n'a pas été créée.",
        "La copia si è interrotta (%1): non è stato copiato nulla; il database %2 non è stato creato."}},
    {TMsg::CopyStoppedAsItWas, {
        "Copying stopped (%1): nothing was copied; the database %2 is as it was.",
        "Копирование прервано (%1): ничего не скопировано; база данных %2 осталась прежней.",
        "A cópia parou (%1): nada foi copiado; o banco de dados %2 continua como estava.",
        "La copie s'est arrêtée (%1) : rien n'a été copié ; la base de données %2 est restée telle quelle.",
        "La copia si è interrotta (%1): non è stato copiato nulla; il database %2 è rimasto com'era."}},
    {TMsg::CopyStoppedNotUndone, {
        "Copying stopped (%1): nothing was copied; the database %2 could not be put back at once (%3): that is done when it is next opened.",
        "Копирование прервано (%1): ничего не скопировано; базу данных %2 не удалось сразу вернуть в прежнее состояние (%3): это будет сделано при следующем её открытии.",
        "A cópia parou (%1): nada foi copiado; não foi possível restaurar de imediato o banco de dados %2 (%3): isso será feito na próxima vez que ele for aberto.",
        "La copie s'est arrêtée (%1) : rien n'a été copié ; la base de données %2 n'a pas pu être rétablie tout de suite (%3) : ce sera fait à sa prochaine ouverture.",
        "La copia si è interrotta (%1): non è stato copiato nulla; non è stato possibile ripristinare subito il database %2 (%3): sarà fatto alla prossima apertura."}},
    {TMsg::CopyWhyCancelled, {"cancelled", "отменено", "cancelada", "annulée", "annullata"}},
    {TMsg::CopyWhyRefused, {
        "the database refused game %1: %2",
        "база данных не приняла партию %1: %2",
        "o banco de dados recusou a partida %1: %2",
        "la base de données a refusé la partie %1 : %2",
        "il database ha rifiutato la partita %1: %2"}},
    {TMsg::CopyWhyNames, {
        "the name file cannot be written",
        "не удаётся записать файл имён",
        "não é possível gravar o arquivo de nomes",
        "le fichier des noms ne peut pas être écrit",
        "il file dei nomi non può essere scritto"}},
    {TMsg::CopyWarning, {
        "The games are copied into %1, but %2.",
        "Партии скопированы в %1, но %2.",
        "As partidas foram copiadas para %1, mas %2.",
        "Les parties sont copiées dans %1, mais %2.",
        "Le partite sono state copiate in %1, ma %2."}},
    {TMsg::CopyCancelled, {
        "Copying cancelled: nothing was copied.",
        "Копирование отменено: ничего не скопировано.",
        "Cópia cancelada: nada foi copiado.",
        "Copie annulée : rien n'a été copié.",
        "Copia annullata: non è stato copiato nulla."}},
    {TMsg::CopyUnreadable, {
        "%1 damaged games could not be read and were not copied.",
        "Повреждённые партии, которые не удалось прочитать и которые не скопированы: %1.",
        "Partidas danificadas que não puderam ser lidas e não foram copiadas: %1.",
        "Parties endommagées qui n'ont pas pu être lues et n'ont pas été copiées : %1.",
        "Partite danneggiate che non è stato possibile leggere e che non sono state copiate: %1."}},

    {TMsg::SortNotRenumbered, {
        "The games were not renumbered",
        "Партии не перенумерованы",
        "As partidas não foram renumeradas",
        "Les parties n'ont pas été renumérotées",
        "Le partite non sono state rinumerate"}},
    {TMsg::SortKeptNumbers, {
        "The list is sorted, but the games keep their numbers",
        "Список отсортирован, но партии сохранили свои номера",
        "A lista foi ordenada, mas as partidas mantêm os seus números",
        "La liste est triée, mais les parties gardent leurs numéros",
        "L'elenco è ordinato, ma le partite mantengono i loro numeri"}},
    {TMsg::SortNotSorted, {
        "The games were not sorted",
        "Партии не отсортированы",
        "As partidas não foram ordenadas",
        "Les parties n'ont pas été triées",
        "Le partite non sono state ordinate"}},
    {TMsg::MatchRefused, {
        "Games cannot be matched",
        "Поиск повторов невозможен",
        "Não é possível procurar partidas repetidas",
        "Impossible de rechercher les doublons",
        "Impossibile cercare le partite doppie"}},
    {TMsg::MatchStopped, {
        "Matching stopped after %1 copies were marked",
        "Поиск повторов прерван; помечено копий: %1",
        "A procura de partidas repetidas parou; cópias marcadas: %1",
        "La recherche des doublons s'est arrêtée ; copies marquées : %1",
        "La ricerca delle partite doppie si è interrotta; copie segnate: %1"}},
    {TMsg::MatchUnreadable, {
        "%1 damaged games could not be read and were left out of matching.",
        "Повреждённые партии, которые не удалось прочитать и которые не участвовали в поиске повторов: %1.",
        "Partidas danificadas que não puderam ser lidas e ficaram fora da procura: %1.",
        "Parties endommagées qui n'ont pas pu être lues et ont été laissées hors de la recherche : %1.",
        "Partite danneggiate che non è stato possibile leggere e che sono rimaste fuori dalla ricerca: %1."}},
    {TMsg::MatchCancelledEarly, {
        "Matching was cancelled before any game was compared: no game was marked.",
        "Поиск повторов отменён до сравнения партий: ни одна партия не помечена.",
        "A procura de partidas repetidas foi cancelada antes de comparar qualquer partida: nenhuma partida foi marcada.",
        "La recherche des doublons a été annulée avant toute comparaison : aucune partie n'a été marquée.",
        "La ricerca delle partite doppie è stata annullata prima di confrontare le partite: nessuna partita è stata segnata."}},
    {TMsg::MatchCancelled, {
        "Matching was cancelled after %1 of %2 games were compared: the copies found so far (%3) keep their deleted marks, and the list shows them.",
        "Поиск повторов отменён; сравнено партий: %1 из %2. Найденные к этому моменту копии (%3) остаются помеченными как удалённые, и список показывает их.",
        "A procura de partidas repetidas foi cancelada depois de comparar %1 de %2 partidas: as cópias encontradas até então (%3) mantêm a marca de apagadas, e a lista as mostra.",
        "La recherche des doublons a été annulée après la comparaison de %1 parties sur %2 : les copies trouvées jusque-là (%3) gardent leur marque de suppression, et la liste les affiche.",
        "La ricerca delle partite doppie è stata annullata dopo il confronto di %1 partite su %2: le copie trovate fin qui (%3) restano segnate come cancellate e l'elenco le mostra."}},
    {TMsg::MatchPreparing, {
        "Preparing, please wait...",
        "Подготовка, подождите...",
        "Preparando, aguarde...",
        "Préparation, veuillez patienter...",
        "Preparazione, attendere..."}},
    {TMsg::SearchCancelled, {
        "Search cancelled after %1 of %2 games: the list shows the games found among them (%3).",
        "Поиск отменён; просмотрено партий: %1 из %2. В списке — найденные среди них партии (%3).",
        "Pesquisa cancelada depois de examinar %1 de %2 partidas: a lista mostra as partidas encontradas entre elas (%3).",
        "Recherche annulée après l'examen de %1 parties sur %2 : la liste affiche les parties trouvées parmi elles (%3).",
        "Ricerca annullata dopo l'esame di %1 partite su %2: l'elenco mostra le partite trovate fra queste (%3)."}},
    {TMsg::HeadersSetStopped, {
        "The headers were set in %1 games, then stopped: %2.",
        "Заголовки установлены (партий: %1), затем работа прервана: %2.",
        "Os cabeçalhos foram definidos (partidas: %1), e depois o trabalho parou: %2.",
        "Les en-têtes ont été définis (parties : %1), puis l'opération s'est arrêtée : %2.",
        "Le intestazioni sono state impostate (partite: %1), poi l'operazione si è interrotta: %2."}},
    {TMsg::TournamentListNotMade, {
        "The tournaments list was not made: %1.",
        "Список турниров не составлен: %1.",
        "A lista de torneios não foi gerada: %1.",
        "La liste des tournois n'a pas été créée : %1.",
        "L'elenco dei tornei non è stato creato: %1."}},
    {TMsg::DeletedMarkNotChanged, {
        "The deleted mark was not changed",
        "Пометка удаления не изменена",
        "A marca de apagada não foi alterada",
        "La marque de suppression n'a pas été modifiée",
        "Il segno di cancellazione non è stato modificato"}},
    {TMsg::DeletedMarksNotAll, {
        "The deleted marks were not all changed",
        "Пометки удаления изменены не у всех партий",
        "Nem todas as marcas de apagada foram alteradas",
        "Les marques de suppression n'ont pas toutes été modifiées",
        "Non tutti i segni di cancellazione sono stati modificati"}},
    {TMsg::GameNotStored, {
        "The game was not stored",
        "Партия не сохранена",
        "A partida não foi salva",
        "La partie n'a pas été enregistrée",
        "La partita non è stata salvata"}},
    {TMsg::HeaderUnreadable, {
        "The header of game %1 cannot be read",
        "Не удаётся прочитать заголовок партии %1",
        "Não é possível ler o cabeçalho da partida %1",
        "Impossible de lire l'en-tête de la partie %1",
        "Impossibile leggere l'intestazione della partita %1"}},
    {TMsg::HeaderNotStored, {
        "The header was not stored",
        "Заголовок не сохранён",
        "O cabeçalho não foi salvo",
        "L'en-tête n'a pas été enregistré",
        "L'intestazione non è stata salvata"}},

    {TMsg::CannotOpenFile, {"Cannot open %1", "Не удаётся открыть %1", "Não é possível abrir %1", "Impossible d'ouvrir %1", "Impossibile aprire %1"}},
    {TMsg::CannotOpenFileWhy, {"Cannot open %1: %2", "Не удаётся открыть %1: %2", "Não é possível abrir %1: %2", "Impossible d'ouvrir %1 : %2", "Impossibile aprire %1: %2"}},
    {TMsg::CannotCreateDatabase, {
        "Cannot create the database %1 (%2).",
        "Не удаётся создать базу данных %1 (%2).",
        "Não é possível criar o banco de dados %1 (%2).",
        "Impossible de créer la base de données %1 (%2).",
        "Impossibile creare il database %1 (%2)."}},
    {TMsg::NothingImported, {"Nothing imported.", "Ничего не импортировано.", "Nada foi importado.", "Rien n'a été importé.", "Non è stato importato nulla."}},
    {TMsg::NothingImportedAsItWas, {
        "Nothing imported: the database %1 is as it was.",
        "Ничего не импортировано: база данных %1 осталась прежней.",
        "Nada foi importado: o banco de dados %1 continua como estava.",
        "Rien n'a été importé : la base de données %1 est restée telle quelle.",
        "Non è stato importato nulla: il database %1 è rimasto com'era."}},
    {TMsg::ChbRefusedVariant, {
        "CHB files hold games on the 8x8 board: choose an 8x8 variant before importing them.",
        "Файлы CHB содержат партии на доске 8x8: перед импортом выберите вариант шашек на доске 8x8.",
        "Os arquivos CHB contêm partidas no tabuleiro 8x8: escolha uma modalidade de 8x8 antes de importá-los.",
        "Les fichiers CHB contiennent des parties sur le damier 8x8 : choisissez une variante sur 8x8 avant de les importer.",
        "I file CHB contengono partite sulla damiera 8x8: scegli una variante su 8x8 prima di importarli."}},
    {TMsg::ChbTargetOpen, {
        "The database %1 is open: nothing was imported.",
        "База данных %1 открыта: ничего не импортировано.",
        "O banco de dados %1 está aberto: nada foi importado.",
        "La base de données %1 est ouverte : rien n'a été importé.",
        "Il database %1 è aperto: non è stato importato nulla."}},
    {TMsg::ChbTargetOpenHere, {
        "The database %1 is open in this window: nothing was imported.",
        "База данных %1 открыта в этом окне: ничего не импортировано.",
        "O banco de dados %1 está aberto nesta janela: nada foi importado.",
        "La base de données %1 est ouverte dans cette fenêtre : rien n'a été importé.",
        "Il database %1 è aperto in questa finestra: non è stato importato nulla."}},
    {TMsg::ChbNotAFile, {
        "Nothing imported: %1 is not a file (a folder, a pipe or a device).",
        "Ничего не импортировано: %1 — не файл (это папка, канал или устройство).",
        "Nada foi importado: %1 não é um arquivo (é uma pasta, um pipe ou um dispositivo).",
        "Rien n'a été importé : %1 n'est pas un fichier (c'est un dossier, un tube ou un périphérique).",
        "Non è stato importato nulla: %1 non è un file (è una cartella, una pipe o un dispositivo)."}},
    {TMsg::ChbReadIntoExisting, {
        "Read the games of %1 as %2 games into the database %3, replacing it?",
        "Прочитать партии из %1 как партии варианта «%2» и записать их в базу данных %3 вместо прежней?",
        "Ler as partidas de %1 como partidas de %2 no banco de dados %3, substituindo-o?",
        "Lire les parties de %1 comme des parties de la variante « %2 » dans la base de données %3, en la remplaçant ?",
        "Leggere le partite di %1 come partite della variante «%2» nel database %3, sostituendolo?"}},
    {TMsg::ChbReadIntoNew, {
        "Read the games of %1 as %2 games into the new database %3?",
        "Прочитать партии из %1 как партии варианта «%2» в новую базу данных %3?",
        "Ler as partidas de %1 como partidas de %2 no novo banco de dados %3?",
        "Lire les parties de %1 comme des parties de la variante « %2 » dans la nouvelle base de données %3 ?",
        "Leggere le partite di %1 come partite della variante «%2» nel nuovo database %3?"}},
    {TMsg::ChbStoppedAt, {
        "The import stopped at record %1: %2. %3 of %4 games were stored.",
        "Импорт остановлен на записи %1: %2. Сохранено партий: %3 из %4.",
        "A importação parou no registro %1: %2. Partidas salvas: %3 de %4.",
        "L'importation s'est arrêtée à l'enregistrement %1 : %2. Parties enregistrées : %3 sur %4.",
        "L'importazione si è interrotta al record %1: %2. Partite salvate: %3 su %4."}},
    {TMsg::ChbStoppedWhy, {
        "The import stopped at record %1: %2.",
        "Импорт остановлен на записи %1: %2.",
        "A importação parou no registro %1: %2.",
        "L'importation s'est arrêtée à l'enregistrement %1 : %2.",
        "L'importazione si è interrotta al record %1: %2."}},
    {TMsg::ChbWhyUnreadable, {
        "the file could not be read",
        "файл не удалось прочитать",
        "o arquivo não pôde ser lido",
        "le fichier n'a pas pu être lu",
        "non è stato possibile leggere il file"}},
    {TMsg::ChbWhyRefused, {
        "the database refused the game (%1)",
        "база данных не приняла партию (%1)",
        "o banco de dados recusou a partida (%1)",
        "la base de données a refusé la partie (%1)",
        "il database ha rifiutato la partita (%1)"}},
    {TMsg::ChbCancelledKept, {
        "Import cancelled at record %1 of %2: the games imported before the stop (%3) stay in the database.",
        "Импорт отменён на записи %1 из %2: партии, импортированные до отмены (%3), остаются в базе данных.",
        "Importação cancelada no registro %1 de %2: as partidas importadas antes do cancelamento (%3) permanecem no banco de dados.",
        "Importation annulée à l'enregistrement %1 sur %2 : les parties importées avant l'annulation (%3) restent dans la base de données.",
        "Importazione annullata al record %1 di %2: le partite importate prima dell'annullamento (%3) restano nel database."}},
    {TMsg::ChbCancelledNothing, {
        "The import was cancelled. %1",
        "Импорт отменён. %1",
        "A importação foi cancelada. %1",
        "L'importation a été annulée. %1",
        "L'importazione è stata annullata. %1"}},
    {TMsg::ChbNoGames, {"The file holds no games.", "В файле нет партий.", "O arquivo não contém partidas.", "Le fichier ne contient aucune partie.", "Il file non contiene partite."}},
    {TMsg::ChbPartialRecord, {
        "The file ends in a partial record of %1 bytes, which was not read.",
        "Файл заканчивается неполной записью (байт: %1), она не прочитана.",
        "O arquivo termina com um registro incompleto (bytes: %1), que não foi lido.",
        "Le fichier se termine par un enregistrement incomplet (octets : %1), qui n'a pas été lu.",
        "Il file termina con un record incompleto di %1 byte, che non è stato letto."}},
    {TMsg::ChbNotWhole, {
        "%1 of %2 games could not be read whole.",
        "Не удалось прочитать полностью партий: %1 из %2.",
        "Partidas que não puderam ser lidas por inteiro: %1 de %2.",
        "Parties qui n'ont pas pu être lues en entier : %1 sur %2.",
        "Partite che non è stato possibile leggere per intero: %1 su %2."}},
    {TMsg::ChbNamesNotSaved, {
        "The name file %1 could not be written: the new names are not saved.",
        "Не удалось записать файл имён %1: новые имена не сохранены.",
        "Não foi possível gravar o arquivo de nomes %1: os novos nomes não foram salvos.",
        "Le fichier des noms %1 n'a pas pu être écrit : les nouveaux noms ne sont pas enregistrés.",
        "Non è stato possibile scrivere il file dei nomi %1: i nuovi nomi non sono stati salvati."}},
    {TMsg::ChbNamesNotWritten, {
        "The name file could not be written.",
        "Не удалось записать файл имён.",
        "Não foi possível gravar o arquivo de nomes.",
        "Le fichier des noms n'a pas pu être écrit.",
        "Non è stato possibile scrivere il file dei nomi."}},
    {TMsg::ChbNotInPlace, {
        "The database could not be put in place (%1).",
        "Не удалось поставить базу данных на место (%1).",
        "Não foi possível colocar o banco de dados no lugar (%1).",
        "La base de données n'a pas pu être mise en place (%1).",
        "Non è stato possibile mettere il database al suo posto (%1)."}},
    {TMsg::ChbPending, {
        "The games are imported into %1, but its new files could not all be renamed into place (%2): that is finished when the database is next opened.",
        "Партии импортированы в %1, но не все её новые файлы удалось переименовать на место (%2): это будет завершено при следующем открытии базы данных.",
        "As partidas foram importadas para %1, mas nem todos os seus novos arquivos puderam ser renomeados para o lugar (%2): isso será concluído na próxima vez que o banco de dados for aberto.",
        "Les parties sont importées dans %1, mais ses nouveaux fichiers n'ont pas tous pu être renommés à leur place (%2) : ce sera terminé à la prochaine ouverture de la base de données.",
        "Le partite sono state importate in %1, ma non tutti i suoi nuovi file hanno potuto essere rinominati al loro posto (%2): sarà completato alla prossima apertura del database."}},
    {TMsg::SeeLog, {"See %1", "Подробности: %1", "Veja %1", "Voir %1", "Vedi %1"}},
    {TMsg::PdnNoVariant, {"No variant chosen.", "Вариант шашек не выбран.", "Nenhuma modalidade escolhida.", "Aucune variante choisie.", "Nessuna variante scelta."}},
    {TMsg::PdnTargetOpen, {
        "The database %1 is open: choose another name for the import.",
        "База данных %1 открыта: выберите для импорта другое имя.",
        "O banco de dados %1 está aberto: escolha outro nome para a importação.",
        "La base de données %1 est ouverte : choisissez un autre nom pour l'importation.",
        "Il database %1 è aperto: scegli un altro nome per l'importazione."}},
    {TMsg::PdnNotAFile, {
        "%1 is not a file (a folder, a pipe or a device): nothing imported.",
        "%1 — не файл (это папка, канал или устройство): ничего не импортировано.",
        "%1 não é um arquivo (é uma pasta, um pipe ou um dispositivo): nada foi importado.",
        "%1 n'est pas un fichier (c'est un dossier, un tube ou un périphérique) : rien n'a été importé.",
        "%1 non è un file (è una cartella, una pipe o un dispositivo): non è stato importato nulla."}},
    {TMsg::PdnReplaceQuestion, {
        "The database %1 exists. Replace it?",
        "База данных %1 уже существует. Заменить её?",
        "O banco de dados %1 já existe. Substituí-lo?",
        "La base de données %1 existe déjà. La remplacer ?",
        "Il database %1 esiste già. Sostituirlo?"}},
    {TMsg::PdnNothingImported, {"nothing imported.", "ничего не импортировано.", "nada foi importado.", "rien n'a été importé.", "non è stato importato nulla."}},
    {TMsg::PdnNothingImportedAsItWas, {
        "nothing imported: the database %1 is as it was.",
        "ничего не импортировано: база данных %1 осталась прежней.",
        "nada foi importado: o banco de dados %1 continua como estava.",
        "rien n'a été importé : la base de données %1 est restée telle quelle.",
        "non è stato importato nulla: il database %1 è rimasto com'era."}},
    {TMsg::PdnCannotCreate, {
        "Cannot create the database %1 (%2): %3",
        "Не удаётся создать базу данных %1 (%2): %3",
        "Não é possível criar o banco de dados %1 (%2): %3",
        "Impossible de créer la base de données %1 (%2) : %3",
        "Impossibile creare il database %1 (%2): %3"}},
    {TMsg::PdnCancelled, {
        "The import was cancelled: %1",
        "Импорт отменён: %1",
        "A importação foi cancelada: %1",
        "L'importation a été annulée : %1",
        "L'importazione è stata annullata: %1"}},
    {TMsg::PdnCannotRead, {
        "Cannot read %1 to its end (%2): %3",
        "Не удаётся прочитать %1 до конца (%2): %3",
        "Não é possível ler %1 até o fim (%2): %3",
        "Impossible de lire %1 jusqu'au bout (%2) : %3",
        "Impossibile leggere %1 fino alla fine (%2): %3"}},
    {TMsg::PdnWhyRefused, {
        "the database refused game %1 (%2)",
        "база данных не приняла партию %1 (%2)",
        "o banco de dados recusou a partida %1 (%2)",
        "la base de données a refusé la partie %1 (%2)",
        "il database ha rifiutato la partita %1 (%2)"}},
    {TMsg::PdnStopped, {
        "The import stopped: %1, %2",
        "Импорт остановлен: %1, %2",
        "A importação parou: %1, %2",
        "L'importation s'est arrêtée : %1, %2",
        "L'importazione si è interrotta: %1, %2"}},
    {TMsg::PdnCannotWrite, {
        "Cannot write the database %1: %2",
        "Не удаётся записать базу данных %1: %2",
        "Não é possível gravar o banco de dados %1: %2",
        "Impossible d'écrire la base de données %1 : %2",
        "Impossibile scrivere il database %1: %2"}},
    {TMsg::PdnCannotPlace, {
        "Cannot put the database %1 in place (%2): %3",
        "Не удаётся поставить базу данных %1 на место (%2): %3",
        "Não é possível colocar o banco de dados %1 no lugar (%2): %3",
        "Impossible de mettre la base de données %1 en place (%2) : %3",
        "Impossibile mettere il database %1 al suo posto (%2): %3"}},
    {TMsg::PdnPending, {
        "The new files could not all be renamed into place (%1): that is finished when the database is next opened.",
        "Не все новые файлы удалось переименовать на место (%1): это будет завершено при следующем открытии базы данных.",
        "Nem todos os novos arquivos puderam ser renomeados para o lugar (%1): isso será concluído na próxima vez que o banco de dados for aberto.",
        "Les nouveaux fichiers n'ont pas tous pu être renommés à leur place (%1) : ce sera terminé à la prochaine ouverture de la base de données.",
        "Non tutti i nuovi file hanno potuto essere rinominati al loro posto (%1): sarà completato alla prossima apertura del database."}},
    {TMsg::PdnStoppedLine, {"The import stopped: %1.", "Импорт остановлен: %1.", "A importação parou: %1.", "L'importation s'est arrêtée : %1.", "L'importazione si è interrotta: %1."}},
    {TMsg::PdnImported, {
        "%1 games imported into %2, %3 read whole.",
        "Импортировано партий в %2: %1, из них прочитано полностью: %3.",
        "Partidas importadas para %2: %1; lidas por inteiro: %3.",
        "Parties importées dans %2 : %1 ; lues en entier : %3.",
        "Partite importate in %2: %1; lette per intero: %3."}},
    {TMsg::PdnLogListed, {
        "The games not read whole are listed in %1",
        "Партии, прочитанные не полностью, перечислены в %1",
        "As partidas que não foram lidas por inteiro estão listadas em %1",
        "Les parties qui n'ont pas été lues en entier sont listées dans %1",
        "Le partite non lette per intero sono elencate in %1"}},

    {TMsg::CannotWrite, {"Cannot write %1", "Не удаётся записать %1", "Não é possível gravar %1", "Impossible d'écrire %1", "Impossibile scrivere %1"}},
    {TMsg::ExportStopped, {
        "Cannot write %1: the export stopped after %2 games.",
        "Не удаётся записать %1: экспорт остановлен; записано партий: %2.",
        "Não é possível gravar %1: a exportação parou; partidas gravadas: %2.",
        "Impossible d'écrire %1 : l'exportation s'est arrêtée ; parties écrites : %2.",
        "Impossibile scrivere %1: l'esportazione si è interrotta; partite scritte: %2."}},
    {TMsg::ExportCancelled, {
        "Export cancelled: the games written before the stop (%1) stay in %2.",
        "Экспорт отменён: партии, записанные до отмены (%1), остаются в %2.",
        "Exportação cancelada: as partidas gravadas antes do cancelamento (%1) permanecem em %2.",
        "Exportation annulée : les parties écrites avant l'annulation (%1) restent dans %2.",
        "Esportazione annullata: le partite scritte prima dell'annullamento (%1) restano in %2."}},
    {TMsg::ExportUnreadable, {
        "%1 damaged games could not be read and were not exported.",
        "Повреждённые партии, которые не удалось прочитать и которые не экспортированы: %1.",
        "Partidas danificadas que não puderam ser lidas e não foram exportadas: %1.",
        "Parties endommagées qui n'ont pas pu être lues et n'ont pas été exportées : %1.",
        "Partite danneggiate che non è stato possibile leggere e che non sono state esportate: %1."}},

    {TMsg::BookCannotOpen, {
        "Cannot open the opening book %1: %2",
        "Не удаётся открыть дебютную книгу %1: %2",
        "Não é possível abrir o livro de aberturas %1: %2",
        "Impossible d'ouvrir la bibliothèque d'ouvertures %1 : %2",
        "Impossibile aprire il libro delle aperture %1: %2"}},
    {TMsg::BookCannotRead, {
        "Cannot read the book %1: %2",
        "Не удаётся прочитать книгу %1: %2",
        "Não é possível ler o livro %1: %2",
        "Impossible de lire la bibliothèque %1 : %2",
        "Impossibile leggere il libro %1: %2"}},
    {TMsg::BookNotRegular, {"not a regular file", "это не обычный файл", "não é um arquivo comum", "ce n'est pas un fichier ordinaire", "non è un file normale"}},
    {TMsg::BookCannotReadGames, {
        "Cannot read the games: %1",
        "Не удаётся прочитать партии: %1",
        "Não é possível ler as partidas: %1",
        "Impossible de lire les parties : %1",
        "Impossibile leggere le partite: %1"}},
    {TMsg::BookCancelled, {
        "Building the tree was cancelled: the book %1 is kept as it was.",
        "Построение дерева отменено: книга %1 осталась прежней.",
        "A construção da árvore foi cancelada: o livro %1 continua como estava.",
        "La construction de l'arbre a été annulée : la bibliothèque %1 est conservée telle quelle.",
        "La costruzione dell'albero è stata annullata: il libro %1 resta com'era."}},
    {TMsg::BookNotWritten, {
        "The book %1 was not written (%2): the old book is kept.",
        "Книга %1 не записана (%2): прежняя книга сохранена.",
        "O livro %1 não foi gravado (%2): o livro anterior foi mantido.",
        "La bibliothèque %1 n'a pas été écrite (%2) : l'ancienne est conservée.",
        "Il libro %1 non è stato scritto (%2): il libro precedente è conservato."}},
    {TMsg::BookDamagedLeftOut, {
        "Games left out as damaged: %1",
        "Пропущено повреждённых партий: %1",
        "Partidas danificadas deixadas de fora: %1",
        "Parties endommagées laissées de côté : %1",
        "Partite danneggiate escluse: %1"}},
    {TMsg::BookInPlaceNotSynced, {
        "The new book is in place, but %1: after a power cut the old book may be back.",
        "Новая книга на месте, но %1: после сбоя питания может вернуться прежняя книга.",
        "O novo livro está no lugar, mas %1: após uma falta de energia o livro anterior pode voltar.",
        "La nouvelle bibliothèque est en place, mais %1 : après une coupure de courant, l'ancienne peut revenir.",
        "Il nuovo libro è al suo posto, ma %1: dopo un'interruzione di corrente potrebbe tornare il libro precedente."}},

    {TMsg::ProgressStopping, {"Stopping...", "Остановка...", "Parando...", "Arrêt en cours...", "Interruzione in corso..."}},

    {TMsg::GameNotLoaded, {
        "Game %1 cannot be loaded: %2. The game on the board is kept.",
        "Партию %1 не удаётся загрузить: %2. Партия на доске сохранена.",
        "Não é possível carregar a partida %1: %2. A partida do tabuleiro foi mantida.",
        "La partie %1 ne peut pas être chargée : %2. La partie sur le damier est conservée.",
        "Impossibile caricare la partita %1: %2. La partita sulla damiera resta."}},
    {TMsg::HelpPageMissing, {
        "The help page %1 is missing.",
        "Страница справки %1 отсутствует.",
        "A página de ajuda %1 não existe.",
        "La page d'aide %1 est absente.",
        "La pagina della guida %1 manca."}},
    {TMsg::PictureUnreadable, {
        "Cannot read the picture %1",
        "Не удаётся прочитать рисунок %1",
        "Não é possível ler a imagem %1",
        "Impossible de lire l'image %1",
        "Impossibile leggere l'immagine %1"}},
    {TMsg::DiagramNotSaved, {
        "The diagram was not saved: %1",
        "Диаграмма не сохранена: %1",
        "O diagrama não foi salvo: %1",
        "Le diagramme n'a pas été enregistré : %1",
        "Il diagramma non è stato salvato: %1"}},
};
// clang-format on

constexpr bool RowsInOrder() {
    // Compile-time count check: the array's length, its byte size over one row's, must equal
    // kMessageCount, so a TMsg added without a row, or a row left behind after a message is
    // removed, stops the build.
    if (sizeof kRows / sizeof kRows[0] != std::size_t(kMessageCount)) return false;
    // Each row's id must equal its index, because MessageTemplate reads kRows[id] directly.
    // Example: a new message declared in TMsg between StatusOk and StatusNotOpen but written at
    // the end of kRows leaves StatusNotOpen's row at the new message's index; the count still
    // matches, but this loop finds the mismatch and the build fails instead of the program showing
    // the wrong text.
    for (int i = 0; i < kMessageCount; ++i)
        if (static_cast<int>(kRows[i].id) != i) return false;
    // Reached only when every index from 0 to kMessageCount - 1 holds the row of its own message.
    return true;
}
// Evaluated by the compiler, so a table out of step with TMsg never reaches a running program;
// nothing at run time checks the order again.
static_assert(RowsInOrder(), "one row per message, in the order of TMsg");

} // namespace

// The raw template of a message, its placeholders unfilled, as a view into kRows that stays valid
// for the whole run.
std::string_view MessageTemplate(TMsg id, int language) {
    // TMsg values count from 0 in row order, which RowsInOrder guarantees, so the enum value is
    // the row index.
    const int k = static_cast<int>(id);
    // A value outside the enum's range, as an integer cast into TMsg could give, yields an empty
    // view rather than a read past the table; MessageText then returns an empty string.
    if (k < 0 || k >= kMessageCount) return {};
    // ValidLanguage folds the language into 1..5 (SetCurrentLanguage stores its result, a value
    // outside 1..5 becoming English), and subtracting 1 gives the column: language 1, English,
    // reads text[0], and 5, Italian, reads text[4]. Callers may therefore pass any int.
    return kRows[k].text[ValidLanguage(language) - 1];
}

// Fills a message template with its arguments in the given language. Each %n with n from 1 to 9
// becomes the Text() of argument n; everything else is copied as it stands. Example:
// CheckFaultyGame in English is "Game %1: %2.", and with arguments whose Text() are "12" and "it
// cannot be read" the result is "Game 12: it cannot be read."
std::string MessageText(TMsg id, int language, std::initializer_list<TMsgArg> args) {
    // The id and the language are checked inside MessageTemplate, so an unknown id gives an empty
    // template here and an empty result, not a failure.
    const std::string_view t = MessageTemplate(id, language);
    std::string out;
    // Only a size hint: room for the template plus about 32 bytes per argument spares most
    // regrowths, and longer arguments simply make the string grow.
    out.reserve(t.size() + 32 * args.size());
    // One pass over the template; the output is never scanned again, so an argument whose own text
    // holds "%1" is copied literally and not replaced a second time.
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A placeholder is exactly one digit 1 to 9 after '%'. So "%10" is argument 1 followed by
        // the character 0, "%0" and "%%" are no placeholders, and a '%' as the last character is
        // kept, since the bounds test stops before reading past the end.
        if (t[i] == '%' && i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '9') {
            // Digit to zero-based argument index: '1' gives 0, '9' gives 8.
            const std::size_t k = std::size_t(t[i + 1] - '1');
            // A placeholder with no argument, such as %3 when only two arguments were passed,
            // fails this test and falls through, so it appears in the output literally as %3
            // rather than as an empty string.
            if (k < args.size()) {
                // std::initializer_list has no operator[], so the argument is reached through its
                // begin pointer; its Text() is the string inserted.
                out += args.begin()[k].Text();
                // Skips the digit so it is not copied after the argument; the loop's own ++i then
                // moves past the whole placeholder.
                ++i;
                continue;
            }
        }
        // Ordinary characters, and a '%' that did not start a usable placeholder, are copied one
        // byte at a time. Only '%' and ASCII digits are matched, so the other bytes of the
        // literals, whatever characters they form, pass through unchanged.
        out += t[i];
    }
    // Empty for an unknown id; for a template without placeholders it is the template itself,
    // whatever arguments were passed.
    return out;
}

// The usual entry point: MessageText in the current language. CurrentLanguage is read once per
// call, so a message built while the interface thread changes the language is still all in one
// language; only whole messages built before and after the change can differ.
std::string Msg(TMsg id, std::initializer_list<TMsgArg> args) {
    return MessageText(id, CurrentLanguage(), args);
}
