// PLP_ChatManager: the chat commands of the in-game chat box and the
// match's chat log.
//
// A line the user enters that starts with "/" is a command: a command word
// follows, then its arguments. The manager finds the handler whose trigger
// word matches (case-insensitive), runs it, and reports errors and usage as
// system lines of the current player view. Trigger words and every text are
// localised data under the application's "myGameText" node, so the commands
// read differently in each language. The six standard handlers: chat to all,
// team chat, whisper, help, quit and the hidden picture.
//
// One manager exists per process, made when the application starts and
// serving every match; it also keeps the process-wide chat log (every chat
// and system line the player view shows) and the game text node, which a mod
// reload replaces. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class Ice;

class PLP_ChatManager
{
public:
	class CommandHandler
	{
	public:
		virtual ~CommandHandler() = default;
		// Reads the triggers and texts from the game text node; false
		// without a node.
		virtual bool Init(const Ice* aTextNode);
		// Runs the command with its argument text; false when the arguments
		// are not acceptable (the failure and usage lines follow).
		virtual bool Execute(const std::u16string& anArguments) = 0;

		const std::vector<std::u16string>& GetTriggers() const { return myTriggers; }
		const std::u16string& GetHelp() const { return myHelp; }

	protected:
		// Appends the text of a trigger member (empty when missing).
		void PrivAddTrigger(const Ice* aTextNode, const char* aMember);

		std::vector<std::u16string> myTriggers;
		std::u16string myHelp;
	};

	// Makes the process-wide manager with its handlers; false (and no
	// manager) without a text node.
	static bool Create(const Ice* aGameText);
	static void Destroy();
	static PLP_ChatManager* GetInstance() { return ourInstance; }

	~PLP_ChatManager();
	PLP_ChatManager(const PLP_ChatManager&) = delete;
	PLP_ChatManager& operator=(const PLP_ChatManager&) = delete;

	bool RegisterHandlers(const Ice* aGameText);
	// Init, then registration; the handler is deleted when either fails.
	bool RegisterStandardHandler(const Ice* aGameText, CommandHandler* aHandler);
	// Takes the handler over; false (the caller keeps it) when one of its
	// triggers is registered already.
	bool RegisterCommandHandler(CommandHandler* aHandler);
	// True when the line was a command and is consumed; the chat screen
	// sends the line as chat itself otherwise.
	bool ProcessChatLine(const char16_t* aLine);

	s32 GetHandlerCount() const { return s32(myHandlers.size()); }

	// The game text node (a mod reload hands over the new one before the
	// old one is freed).
	void SetGameText(const Ice* aGameText) { myGameText = aGameText; }
	const Ice* GetGameText() const { return myGameText; }

	// The match's chat log: every chat and system line shown, in order.
	static void AppendToChatLog(const std::u16string& aLine);
	static const std::vector<std::u16string>& GetChatLog();
	static void ClearChatLog();
	// Keeps the last aLines lines of the chat log.
	static void TrimChatLog(size_t aLines);
	// The chat input's text that was not sent when the loading screen
	// closed, put back at its next start; null when none is kept.
	static void SetUnsentChatText(const std::u16string* aText);
	static const std::u16string* GetUnsentChatText();

	// Fills a localised format's "%s" with the values in order ("%%" is a
	// percent sign). A format with any other conversion, or with more "%s"
	// than values, is shown as written: the texts are data.
	static std::u16string Format(const std::u16string& aFormat, const std::vector<std::u16string>& someValues);
	// A localised text of the game text node, empty when missing.
	static std::u16string GetText(const Ice* aNode, const char* aMember);
	// The same of the current manager's game text (empty without a manager
	// or its text).
	static std::u16string GetCurrentText(const char* aMember);

private:
	explicit PLP_ChatManager(const Ice* aGameText) : myGameText(aGameText) {}
	void PrivShow(const std::u16string& aLine) const;

	static PLP_ChatManager* ourInstance;

	std::vector<std::unique_ptr<CommandHandler>> myHandlers;
	const Ice* myGameText;
	std::u16string myOptionalHelpString;
	std::u16string myNoCommandProvidedString;
	std::u16string myUsageString;
	std::u16string myFailedToExecuteCommandString;
	std::u16string myInvalidCommandString;
};
