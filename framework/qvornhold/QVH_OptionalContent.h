// One map the service offers for download (messages 115 and 117):
//
//   field      value
//   map hash   u64 (0 in 117: no further address)
//   name       narrow string (count <= 256)
//   address    narrow string (count <= 256), a download (http or https)
//   mirror id  u32
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_OptionalContent : public QVH_IStreamable
{
public:
	static constexpr u32 TEXT_CAPACITY = 256;

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u64 myMapHash = 0;
	QC_StaticString<TEXT_CAPACITY> myName;
	QC_StaticString<TEXT_CAPACITY> myAddress;
	u32 myMirrorId = 0;
};
