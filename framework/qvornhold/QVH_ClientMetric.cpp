/*
 * Builds, writes and reads one key and value pair in fixed buffers; the key goes over the wire
 * first although it is stored second.
 */
#include "QVH_ClientMetric.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cstring>

namespace
{
// Needs a capacity of at least 1. strncpy adds no terminator when it cuts, so the zeroed last byte
// serves as one.
void CopyBounded(char* aBuffer, u32 aCapacity, const char* aText)
{
	std::memset(aBuffer, 0, aCapacity);
	if (aText)
		std::strncpy(aBuffer, aText, aCapacity - 1);
}
} // namespace

QVH_ClientMetric::QVH_ClientMetric()
{
	std::memset(myValue, 0, sizeof(myValue));
	std::memset(myKey, 0, sizeof(myKey));
}

QVH_ClientMetric::QVH_ClientMetric(const char* aKey, const char* aValue)
{
	CopyBounded(myValue, VALUE_CAPACITY, aValue);
	CopyBounded(myKey, KEY_CAPACITY, aKey);
}

void QVH_ClientMetric::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteString(myKey);
	aMessage.WriteString(myValue);
}

bool QVH_ClientMetric::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadStringChars(myKey, KEY_CAPACITY) && aMessage.ReadStringChars(myValue, VALUE_CAPACITY);
}
