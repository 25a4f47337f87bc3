/*
 * Stores named values for one context and writes a counter into a message as a number or as text.
 * AddValue changes the table under the lock; the other methods read it without one, so values must
 * be in place before readers start.
 */
#include "QKH_StatsContext.h"

#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_Str.h"

QKH_StatsContext::~QKH_StatsContext()
{
	QKH_HashTable<const char*, IValue*>::Iterator it(myValues);
	while (it.Next())
		delete it.GetValue();
}

bool QKH_StatsContext::AddValue(const char* aName, IValue* aValue)
{
	QT_MutexLock lock(myLock);
	if (myValues.HasKey(aName))
	{
		QC_Assert(__FILE__, __LINE__, "myValues.HasKey(aName) == false");
		return false;
	}
	// Ownership passes here: from now on the destructor deletes the value.
	myValues.Set(aName, aValue);
	return true;
}

QKH_StatsContext::IValue* QKH_StatsContext::GetValue(const char* aName) const
{
	IValue* value = nullptr;
	if (!myValues.Get(aName, value))
		QC_Assert(__FILE__, __LINE__, "myValues.HasKey(aName)");
	return value;
}

bool QKH_StatsContext::HasValue(const char* aName) const
{
	return myValues.HasKey(aName);
}

void QKH_StatsContext::ListValueNames(QKH_IArray<QC_Str<char>>& aNamesOut) const
{
	QKH_HashTable<const char*, IValue*>::Iterator it(myValues);
	while (it.Next())
		aNamesOut.Add(QC_Str<char>(it.GetKey()));
}

void QKH_SimpleCounterStat::WriteValue(QKH_WriteMessage& aMessage) const
{
	aMessage.WriteInt(Get());
}

void QKH_SimpleCounterStat::WriteText(QKH_WriteMessage& aMessage) const
{
	QC_Str<char> text;
	// The counter is read afresh on each write, so it may have moved since WriteValue. A count of
	// -3 gives "Value: -3".
	text.Format("Value: %d", Get());
	aMessage.WriteString(text);
}
