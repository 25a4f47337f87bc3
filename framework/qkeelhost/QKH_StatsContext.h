// Statistics: a named context of named values (QKH_StatsContext), and the
// one kind of value the library fills, an interlocked counter
// (QKH_SimpleCounterStat). Contexts live in QKH_Stats.
//
// Values are added under the context's lock, before other threads look them
// up: lookups and listings take no lock. A counter changes only with
// interlocked operations, from any thread. The context owns its values and
// deletes them with itself. Names are copied into the table, and listed in
// the table's slot order (hash order).
#pragma once

#include "QKH_HashTable.h"
#include "QKH_HybridArray.h"

#include "QC_StrFwd.h"
#include "QT_Mutex.h"

#include <atomic>

class QKH_WriteMessage;

class QKH_StatsContext
{
public:
	class IValue
	{
	public:
		virtual ~IValue() {}
		// The value as data.
		virtual void WriteValue(QKH_WriteMessage& aMessage) const = 0;
		// The value as readable text.
		virtual void WriteText(QKH_WriteMessage& aMessage) const = 0;
	};

	QKH_StatsContext() = default;
	~QKH_StatsContext();
	QKH_StatsContext(const QKH_StatsContext&) = delete;
	QKH_StatsContext& operator=(const QKH_StatsContext&) = delete;

	// Takes aValue over. A name already present is a caller error, reported
	// as an assertion: the value then stays with the caller (false).
	[[nodiscard]] bool AddValue(const char* aName, IValue* aValue);
	// Null (a reported caller error) when the name is not present.
	IValue* GetValue(const char* aName) const;
	bool HasValue(const char* aName) const;
	// Appends every value name.
	void ListValueNames(QKH_IArray<QC_Str<char>>& aNamesOut) const;
	u32 GetValueCount() const { return myValues.Count(); }

private:
	QT_Mutex myLock;
	QKH_HashTable<const char*, IValue*> myValues;
};

// A signed 32-bit counter: WriteValue writes it with WriteInt, WriteText the
// text "Value: %d".
class QKH_SimpleCounterStat : public QKH_StatsContext::IValue
{
public:
	void WriteValue(QKH_WriteMessage& aMessage) const override;
	void WriteText(QKH_WriteMessage& aMessage) const override;

	void Increment() { myValue.fetch_add(1); }
	void Decrement() { myValue.fetch_sub(1); }
	void Add(s32 anAmount) { myValue.fetch_add(anAmount); }
	s32 Get() const { return myValue.load(); }

private:
	std::atomic<s32> myValue{0};
};
