// The listeners of one kind that a service calls, in registration order.
// Pointers, never owned; adding a listed pointer or null does nothing,
// removing takes out the first equal entry and keeps the order of the rest.
//
// ForEach calls over a copy of the list, and skips a listener removed by an
// earlier call of the same round, so a callback may remove itself or another
// listener (and delete it afterwards) while the round runs. A listener added
// during a round is first called in the next one. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HybridArray.h"
#include "QC_Types.h"

template <typename Listener>
class QVH_ListenerList
{
public:
	explicit QVH_ListenerList(s32 aRoom = 8) { (void)myListeners.Init(aRoom, aRoom); }

	void Add(Listener* aListener)
	{
		if (aListener && !Contains(aListener))
			(void)myListeners.Add(aListener);
	}
	void Remove(Listener* aListener)
	{
		if (aListener)
			(void)myListeners.RemoveInOrder(aListener);
	}
	bool Contains(const Listener* aListener) const
	{
		for (s32 i = 0; i < myListeners.Count(); ++i)
		{
			if (myListeners.GetData()[i] == aListener)
				return true;
		}
		return false;
	}
	s32 Count() const { return myListeners.Count(); }

	template <typename Call>
	void ForEach(Call aCall)
	{
		QC_HybridArray<Listener*, 16> round;
		for (s32 i = 0; i < myListeners.Count(); ++i)
			(void)round.Add(myListeners.GetData()[i]);
		for (s32 i = 0; i < round.Count(); ++i)
		{
			Listener* listener = round.GetData()[i];
			if (Contains(listener))
				aCall(*listener);
		}
	}

private:
	QC_GrowingArray<Listener*> myListeners;
};
