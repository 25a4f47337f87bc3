#include "QKH_Console.h"

#include "QKH_Counters.h"
#include "QKH_ReadMessage.h"
#include "QKH_Stats.h"
#include "QKH_StatsContext.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_Debug.h"
#include "QC_Str.h"

namespace
{
	typedef QKH_HybridArray<QC_Str<char>, 32> NameList;

	class PingCommand : public QKH_Console::IConsoleCommand
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage& aReply) override
		{
			aReply.WriteDelimiter(QKH_CONSOLE_PING + 1);
			return true;
		}
	};

	class BufferCountsCommand : public QKH_Console::IConsoleCommand
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage& aReply) override
		{
			const QKH_Counters& counters = QKH_Counters::Get();
			aReply.WriteDelimiter(QKH_CONSOLE_BUFFER_COUNTS + 1);
			aReply.WriteInt(counters.myNumFreeBuffers->Get());
			aReply.WriteInt(counters.myNumCheckedOutBuffers->Get());
			return true;
		}
	};

	class PurgeFreeBuffersCommand : public QKH_Console::IConsoleCommand
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage& aReply) override
		{
			s32 purged = QKH_WriteBufferPool::GetInstance().PurgeFreeBuffers();
			aReply.WriteDelimiter(QKH_CONSOLE_PURGE_FREE_BUFFERS + 1);
			aReply.WriteInt(purged);
			return true;
		}
	};

	class ListStatsCommand : public QKH_Console::IConsoleCommand
	{
	public:
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage& aReply) override
		{
			QKH_Stats& stats = QKH_Stats::GetInstance();
			NameList contexts;
			stats.ListContextNames(contexts);
			aReply.WriteDelimiter(QKH_CONSOLE_LIST_STATS + 1);
			aReply.WriteUInt(u32(contexts.Count()));
			for (s32 i = 0; i < contexts.Count(); ++i)
			{
				QKH_StatsContext* context = stats.GetContext(contexts[i]);
				NameList values;
				if (context)
					context->ListValueNames(values);
				aReply.WriteString(contexts[i]);
				aReply.WriteUInt(u32(values.Count()));
				for (s32 j = 0; j < values.Count(); ++j)
					aReply.WriteString(values[j]);
			}
			return true;
		}
	};

	class StatCommand : public QKH_Console::IConsoleCommand
	{
	public:
		bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) override
		{
			aReply.WriteDelimiter(QKH_CONSOLE_STAT + 1);
			QC_Str<char> contextName;
			QC_Str<char> valueName;
			if (!aReader.ReadString(contextName) || !aReader.ReadString(valueName))
			{
				QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, __FILE__, "QKH_IoCore::PrivAddConsoleCommands::Stat::OnMessage", __LINE__)(
					"failed to parse stat command from user, disconnecting");
				return false;
			}
			QKH_Stats& stats = QKH_Stats::GetInstance();
			if (!stats.HasContext(contextName))
			{
				aReply.WriteString("unknown context");
				return true;
			}
			QKH_StatsContext* context = stats.GetContext(contextName);
			if (!context->HasValue(valueName))
			{
				aReply.WriteString("unknown stat");
				return true;
			}
			context->GetValue(valueName)->WriteText(aReply);
			return true;
		}
	};
}

QKH_Console& QKH_Console::GetInstance()
{
	// Never destroyed: a worker may still answer a request at exit.
	static QKH_Console* ourInstance = new QKH_Console();
	return *ourInstance;
}

QKH_Console::~QKH_Console()
{
	QKH_HashTable<u16, IConsoleCommand*>::Iterator it(myCommands);
	while (it.Next())
		delete it.GetValue();
}

bool QKH_Console::AddCommand(u16 aDelimiter, IConsoleCommand* aCommand)
{
	if (myCommands.HasKey(aDelimiter))
	{
		QC_Assert(__FILE__, __LINE__, "don't add the same delimiter twice");
		delete aCommand;
		return false;
	}
	myCommands.Set(aDelimiter, aCommand);
	return true;
}

QKH_Console::IConsoleCommand* QKH_Console::FindCommand(u16 aDelimiter) const
{
	IConsoleCommand* command = nullptr;
	(void)myCommands.Get(aDelimiter, command);
	return command;
}

void QKH_AddConsoleCommands(QKH_Console& aConsole)
{
	aConsole.AddCommand(QKH_CONSOLE_PING, new PingCommand());
	aConsole.AddCommand(QKH_CONSOLE_BUFFER_COUNTS, new BufferCountsCommand());
	aConsole.AddCommand(QKH_CONSOLE_PURGE_FREE_BUFFERS, new PurgeFreeBuffersCommand());
	aConsole.AddCommand(QKH_CONSOLE_LIST_STATS, new ListStatsCommand());
	aConsole.AddCommand(QKH_CONSOLE_STAT, new StatCommand());
}
