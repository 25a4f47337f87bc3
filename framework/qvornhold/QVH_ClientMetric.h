// One client metric: a named text value the client stores on the service
// and reads back by context (0..255). On the wire the key comes first:
//
//   field   value           capacity (terminator included)
//   key     narrow string   16
//   value   narrow string   96
//
// FromStream fails when a field is missing or longer than its capacity.
#pragma once

#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;

class QVH_ClientMetric
{
public:
	static constexpr u32 KEY_CAPACITY = 16;
	static constexpr u32 VALUE_CAPACITY = 96;

	// Receives the metrics stored for a context (the answer to message 89).
	// The array lives only for the call.
	class Listener
	{
	public:
		virtual ~Listener() {}
		virtual void ReceiveClientMetrics(u8 aContext, const QVH_ClientMetric* aMetrics, u32 aCount) = 0;
	};

	QVH_ClientMetric();
	// Copies at most 15 characters of aKey and 95 of aValue (null: empty).
	QVH_ClientMetric(const char* aKey, const char* aValue);

	void ToStream(QN_WriteMessage& aMessage) const;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);

	char myValue[VALUE_CAPACITY];
	char myKey[KEY_CAPACITY];
};
