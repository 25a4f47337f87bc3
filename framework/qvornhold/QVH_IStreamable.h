// A record of the online service that writes itself into an outgoing message
// and reads itself back from a received one.
#pragma once

class QN_ReadMessage;
class QN_WriteMessage;

class QVH_IStreamable
{
public:
	virtual ~QVH_IStreamable() {}

	virtual void ToStream(QN_WriteMessage& aMessage) const = 0;
	// False when a field is missing or out of range.
	virtual bool FromStream(QN_ReadMessage& aMessage) = 0;
};
