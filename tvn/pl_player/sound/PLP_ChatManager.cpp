/*
 * Carries out slash commands typed into the chat, and keeps the match's chat log and a text not
 * yet sent. Create builds the single manager and registers six handlers, whose trigger words and
 * help come from the game text. ProcessChatLine splits a command into word and arguments and hands
 * it to the handler with that trigger; it returns false for a line that is no command, which is
 * left to the caller. Handlers act through the current player view and answer with system lines on
 * it. The log and the unsent text live outside the manager, so they outlast Destroy.
 */
#include "PLP_ChatManager.h"

#include "PLP_Player.h"
#include "PLP_TextFormat.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"

#include <cstring>

// Owned here: Create sets it once all handlers are registered, and Destroy deletes it and sets it
// back to null.
PLP_ChatManager* PLP_ChatManager::ourInstance = nullptr;

namespace
{
	// The match's chat log (room for 100 lines at first).
	std::vector<std::u16string>& locChatLog()
	{
		// Built on first use and shared by all the log functions, whether or not a manager exists.
		static std::vector<std::u16string> log = [] {
			std::vector<std::u16string> lines;
			lines.reserve(100);
			return lines;
		}();
		return log;
	}

	// Folds case by character code, without the locale: A to Z, and the Latin-1 capitals, so that
	// 0xC9 becomes 0xE9. 0xD7 is left out because it is the multiplication sign. Everything else
	// comes back unchanged, so letters of other scripts match only in the same case.
	char16_t locLower(char16_t aChar)
	{
		if (aChar >= u'A' && aChar <= u'Z')
			return char16_t(aChar - u'A' + u'a');
		// Latin-1 capitals.
		if (aChar >= 0xC0 && aChar <= 0xDE && aChar != 0xD7)
			return char16_t(aChar + 0x20);
		return aChar;
	}

	// The lengths are compared first, which lets the loop index both texts with one counter.
	bool locEqualNoCase(const std::u16string& aFirst, const std::u16string& aSecond)
	{
		if (aFirst.size() != aSecond.size())
			return false;
		for (size_t i = 0; i < aFirst.size(); ++i)
		{
			if (locLower(aFirst[i]) != locLower(aSecond[i]))
				return false;
		}
		return true;
	}

	// Removes every character of code 32 or less at either end.
	std::u16string locTrim(const std::u16string& aText)
	{
		size_t first = 0;
		size_t end = aText.size();
		while (first < end && aText[first] <= 32)
			++first;
		// Stops at first, so a text of nothing but blanks ends with both marks equal and yields an
		// empty string.
		while (end > first && aText[end - 1] <= 32)
			--end;
		return aText.substr(first, end - first);
	}

	// The word before the first space, and the rest after it without its
	// leading characters of code 32 or less.
	void locFirstWord(const std::u16string& aText, std::u16string& aWord, std::u16string& aRest)
	{
		// Only a space ends the word; a tab before it stays part of the word. For "Bob  hi there"
		// the word is "Bob" and the rest "hi there".
		const size_t space = aText.find(u' ');
		if (space == std::u16string::npos)
		{
			aWord = aText;
			// Cleared because the caller's string may still hold an earlier value.
			aRest.clear();
			return;
		}
		aWord = aText.substr(0, space);
		size_t start = space + 1;
		while (start < aText.size() && aText[start] <= 32)
			++start;
		aRest = aText.substr(start);
	}

	// A system line on the current player view.
	void locShow(const std::u16string& aLine, bool anAppendClientFlag)
	{
		// Without a current view the line is dropped.
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->PlayerReceiveSystemMessage(aLine.c_str(), anAppendClientFlag);
	}

	// Writes the view out even when it is null. A game is returned only if there is a view, so
	// callers need to test the game alone.
	PLCO_IGame* locGame(PLP_Player** aViewOut)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		*aViewOut = view;
		return view ? view->GetGame() : nullptr;
	}

	// Serves both the open and the team chat: the flag picks the trigger and help texts and is
	// passed on with each message.
	class ChatHandlerChat : public PLP_ChatManager::CommandHandler
	{
	public:
		explicit ChatHandlerChat(bool aTeamFlag) : myTeamFlag(aTeamFlag) {}
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, myTeamFlag ? "myChatCommandTriggers.myTeamChatTrigger" : "myChatCommandTriggers.myChatTrigger");
			myHelp = PLP_ChatManager::GetText(
				aTextNode, myTeamFlag ? "myChatCommandTriggers.myTeamChatHelp" : "myChatCommandTriggers.myChatHelp");
			return true;
		}
		bool Execute(const std::u16string& anArguments) override
		{
			PLP_Player* view = nullptr;
			// An empty message sends nothing but still counts as done, so no usage line appears.
			if (PLCO_IGame* game = locGame(&view); game && !anArguments.empty())
				(void)game->SendChat(view, anArguments.c_str(), myTeamFlag);
			return true;
		}

	private:
		bool myTeamFlag;
	};

	// Sends a message to one player, named by the first word of the arguments; the remaining words
	// are the message.
	class WhisperHandlerChat : public PLP_ChatManager::CommandHandler
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myWhisperTrigger1");
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myWhisperTrigger2");
			myHelp = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myWhisperHelp");
			myNoSuchPlayer = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myWhisperPlayerDoesNotExist");
			mySentTo = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myWhisperSentToPlayerName");
			return true;
		}
		bool Execute(const std::u16string& anArguments) override
		{
			std::u16string name;
			std::u16string message;
			locFirstWord(locTrim(anArguments), name, message);
			// Returning false makes ProcessChatLine show the failure and the usage, whereas the
			// silent cases below return true.
			if (name.empty())
				return false;
			PLP_Player* view = PLP_Player::GetCurrent();
			if (!view)
				return true;
			PLCO_PlayerInfoTable& table = view->GetPlayerTable();
			const PLCO_PlayerInfo* target = table.FindByName(name.c_str());
			// An unknown player gets the slot number NUM_SLOTS, one past the last valid slot.
			const u32 targetSlot = target ? table.GetIndex(target) : PLP_Player::NUM_SLOTS;
			if (!target)
			{
				locShow(myNoSuchPlayer, true);
				return true;
			}
			// Nothing is sent for an empty message, for a player outside the view's slots or to
			// the player himself. The slot check also has to come before the casts to u8 below.
			if (message.empty() || targetSlot >= PLP_Player::NUM_SLOTS || targetSlot == view->GetPlayerIndex())
				return true;
			locShow(PLP_ChatManager::Format(mySentTo, { view->GetDisplayName(u8(targetSlot)), message }), false);
			if (PLCO_IGame* game = view->GetGame())
				(void)game->SendChatPrivate(view, message.c_str(), u8(targetSlot));
			return true;
		}

	private:
		std::u16string myNoSuchPlayer;
		std::u16string mySentTo;
	};

	class HelpHandlerChat : public PLP_ChatManager::CommandHandler
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myHelpTrigger");
			myHelp = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myHelpHelp");
			return true;
		}
		bool Execute(const std::u16string& /*anArguments*/) override
		{
			// Shows this handler's own help text; arguments are ignored.
			locShow(myHelp, true);
			return true;
		}
	};

	// Without arguments it leaves the program; with the menu word it leaves the match only.
	class QuitHandlerChat : public PLP_ChatManager::CommandHandler
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myQuitTrigger");
			myHelp = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myQuitHelp");
			myMenuWord = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myQuitAdditionalCommandMenu");
			return true;
		}
		bool Execute(const std::u16string& anArguments) override
		{
			PLP_Player* view = PLP_Player::GetCurrent();
			if (anArguments.empty())
			{
				if (view)
					view->ExitApp();
				return true;
			}
			// The whole argument text has to be the menu word, in either case. Anything else
			// returns false, so a mistyped word brings up the usage instead of ending the game.
			if (!locEqualNoCase(anArguments, myMenuWord))
				return false;
			// The pause state is lifted before the game is left, both on behalf of the same view.
			if (PLCO_IGame* game = view ? view->GetGame() : nullptr)
			{
				(void)game->SetPauseState(view, false);
				(void)game->ExitGame(view);
			}
			return true;
		}

	private:
		std::u16string myMenuWord;
	};

	class EasterEggHandlerChat : public PLP_ChatManager::CommandHandler
	{
	public:
		bool Init(const Ice* aTextNode) override
		{
			if (!CommandHandler::Init(aTextNode))
				return false;
			PrivAddTrigger(aTextNode, "myChatCommandTriggers.myEETrigger_DoNotTranslate");
			myHelp = PLP_ChatManager::GetText(aTextNode, "myChatCommandTriggers.myEEHelp");
			return true;
		}
		bool Execute(const std::u16string& /*anArguments*/) override
		{
			PLP_Player* view = PLP_Player::GetCurrent();
			// Without a view nothing is shown, and the command still counts as done.
			if (view)
				view->ShowCombatPicture();
			return true;
		}
	};
}

// ---------------------------------------------------------------------------
// Handlers

bool PLP_ChatManager::CommandHandler::Init(const Ice* aTextNode)
{
	// Every handler calls this first and gives up if it fails, so none reads its texts from a null
	// node.
	if (!aTextNode)
		return false;
	// Two is the largest number of triggers a handler here adds, by the whisper command.
	myTriggers.reserve(2);
	return true;
}

void PLP_ChatManager::CommandHandler::PrivAddTrigger(const Ice* aTextNode, const char* aMember)
{
	myTriggers.push_back(GetText(aTextNode, aMember));
}

// ---------------------------------------------------------------------------
// The manager

bool PLP_ChatManager::Create(const Ice* aGameText)
{
	// The old manager goes first, so a Create that fails leaves none in place.
	Destroy();
	std::unique_ptr<PLP_ChatManager> manager(new PLP_ChatManager(aGameText));
	if (!manager->RegisterHandlers(aGameText))
		return false;
	// The instance is published only now; on the early return above the unfinished manager is
	// deleted by its unique_ptr.
	ourInstance = manager.release();
	return true;
}

void PLP_ChatManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

PLP_ChatManager::~PLP_ChatManager()
{
	// Deletes the handlers from the last registered to the first.
	while (!myHandlers.empty())
		myHandlers.pop_back();
}

bool PLP_ChatManager::RegisterHandlers(const Ice* aGameText)
{
	// A null text node is the only thing that makes this fail. A single handler that cannot be
	// registered is logged and left out, and the others still work.
	if (!aGameText)
		return false;
	(void)RegisterStandardHandler(aGameText, new ChatHandlerChat(false));
	(void)RegisterStandardHandler(aGameText, new ChatHandlerChat(true));
	(void)RegisterStandardHandler(aGameText, new WhisperHandlerChat);
	(void)RegisterStandardHandler(aGameText, new HelpHandlerChat);
	(void)RegisterStandardHandler(aGameText, new QuitHandlerChat);
	(void)RegisterStandardHandler(aGameText, new EasterEggHandlerChat);
	myOptionalHelpString = GetText(aGameText, "myChatCommandTexts.myOptionalHelpString");
	myNoCommandProvidedString = GetText(aGameText, "myChatCommandTexts.myNoCommandProvidedString");
	myUsageString = GetText(aGameText, "myChatCommandTexts.myUsageString");
	myFailedToExecuteCommandString = GetText(aGameText, "myChatCommandTexts.myFailedToExecuteCommandString");
	myInvalidCommandString = GetText(aGameText, "myChatCommandTexts.myInvalidCommandString");
	return true;
}

bool PLP_ChatManager::RegisterStandardHandler(const Ice* aGameText, CommandHandler* aHandler)
{
	// Takes ownership at once, so both failure returns below delete the handler.
	std::unique_ptr<CommandHandler> handler(aHandler);
	if (!handler->Init(aGameText))
	{
		QC_ERROR("PLP_ChatManager::RegisterStandardHandler(): CommandHandler::Init() failed");
		return false;
	}
	// Passes the bare pointer, because the list takes ownership only on success. The release that
	// follows is then needed, or the handler would be deleted twice; on failure it must not
	// happen.
	if (!RegisterCommandHandler(handler.get()))
	{
		QC_ERROR("PLP_ChatManager::RegisterStandardHandler(): RegisterCommandHandler() failed");
		return false;
	}
	(void)handler.release();
	return true;
}

// Refuses a handler if one of its triggers is already in use, ignoring case, so a command word
// leads to one handler at most. On false the caller still owns the handler.
bool PLP_ChatManager::RegisterCommandHandler(CommandHandler* aHandler)
{
	for (const std::unique_ptr<CommandHandler>& registered : myHandlers)
	{
		for (const std::u16string& used : registered->GetTriggers())
		{
			for (const std::u16string& trigger : aHandler->GetTriggers())
			{
				if (locEqualNoCase(used, trigger))
				{
					QC_Str<char> narrow;
					QC_WideToUtf8(narrow, trigger.c_str());
					QC_ERROR("PLP_ChatManager::RegisterCommandHandler(): The specified extension %s is already registered",
						narrow.GetText() ? narrow.GetText() : "");
					return false;
				}
			}
		}
	}
	myHandlers.emplace_back(aHandler);
	return true;
}

void PLP_ChatManager::PrivShow(const std::u16string& aLine) const
{
	locShow(aLine, true);
}

bool PLP_ChatManager::ProcessChatLine(const char16_t* aLine)
{
	if (!aLine)
		return false;
	const std::u16string line(aLine);
	const std::u16string trimmed = locTrim(line);
	// The slash must be the very first character of the untrimmed line: " /x" is ordinary chat.
	// Checking the trimmed text for emptiness first ensures that line[0] exists.
	if (trimmed.empty() || line[0] != u'/')
		return false;
	std::u16string word;
	std::u16string arguments;
	// Blanks after the slash are allowed: "/ x Bob hi " gives the word "x" and the arguments "Bob
	// hi", already trimmed at both ends.
	locFirstWord(locTrim(trimmed.substr(1)), word, arguments);
	if (word.empty())
	{
		// A lone slash is answered and reported as handled, so the caller does not send it as
		// chat.
		PrivShow(myNoCommandProvidedString);
		return true;
	}
	std::u16string firstArgument;
	std::u16string afterHelp;
	locFirstWord(arguments, firstArgument, afterHelp);
	// Help is asked for only when the help word stands alone. With more text behind it, the
	// arguments go to the handler unchanged, so a message may begin with that word.
	const bool helpFlag = !arguments.empty() && locEqualNoCase(firstArgument, myOptionalHelpString) && afterHelp.empty();
	for (const std::unique_ptr<CommandHandler>& handler : myHandlers)
	{
		for (const std::u16string& trigger : handler->GetTriggers())
		{
			if (!locEqualNoCase(trigger, word))
				continue;
			if (helpFlag)
			{
				PrivShow(Format(myUsageString, { handler->GetHelp() }));
				return true;
			}
			// False from a handler means it could not use the arguments; the player then sees the
			// failed command and its usage. The line counts as handled either way.
			if (!handler->Execute(arguments))
			{
				PrivShow(Format(myFailedToExecuteCommandString, { word }));
				PrivShow(Format(myUsageString, { handler->GetHelp() }));
			}
			return true;
		}
	}
	// No trigger matched: the word is named to the player, and the line is still not passed on as
	// chat.
	PrivShow(Format(myInvalidCommandString, { word }));
	return true;
}

// ---------------------------------------------------------------------------
// Texts and the chat log

void PLP_ChatManager::AppendToChatLog(const std::u16string& aLine)
{
	locChatLog().push_back(aLine);
}

const std::vector<std::u16string>& PLP_ChatManager::GetChatLog()
{
	// Returns the live log, not a copy: later lines appear in it, and adding, trimming or clearing
	// can invalidate iterators into it.
	return locChatLog();
}

void PLP_ChatManager::ClearChatLog()
{
	locChatLog().clear();
}

void PLP_ChatManager::TrimChatLog(size_t aLines)
{
	std::vector<std::u16string>& log = locChatLog();
	// Keeps the newest aLines: with 120 lines and a limit of 100 the first 20 go. The check is
	// needed, since with a shorter log the end of the range would lie before its beginning.
	if (log.size() > aLines)
		log.erase(log.begin(), log.end() - std::ptrdiff_t(aLines));
}

namespace
{
	// The flag tells a kept but empty text from no text at all.
	struct UnsentChatText
	{
		std::u16string myText;
		bool myKeptFlag = false;
	};
	UnsentChatText& locUnsentChatText()
	{
		static UnsentChatText text;
		return text;
	}
}

void PLP_ChatManager::SetUnsentChatText(const std::u16string* aText)
{
	// A null pointer forgets the text; a pointer to an empty string keeps an empty one.
	locUnsentChatText().myKeptFlag = aText != nullptr;
	locUnsentChatText().myText = aText ? *aText : std::u16string();
}

const std::u16string* PLP_ChatManager::GetUnsentChatText()
{
	// The pointer leads to the stored text itself, whose content changes with the next
	// SetUnsentChatText.
	return locUnsentChatText().myKeptFlag ? &locUnsentChatText().myText : nullptr;
}

std::u16string PLP_ChatManager::Format(const std::u16string& aFormat, const std::vector<std::u16string>& someValues)
{
	// Wraps each string as a text argument, in the order given.
	return PLP_FormatText(aFormat, std::vector<PLP_TextArg>(someValues.begin(), someValues.end()));
}

std::u16string PLP_ChatManager::GetText(const Ice* aNode, const char* aMember)
{
	return PLP_LocText(aNode, aMember);
}

std::u16string PLP_ChatManager::GetCurrentText(const char* aMember)
{
	// Lets callers without a text node of their own use the one the manager was created with;
	// before Create and after Destroy a null node is passed on.
	return GetText(ourInstance ? ourInstance->myGameText : nullptr, aMember);
}
