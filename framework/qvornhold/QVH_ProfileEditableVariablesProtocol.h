// The two texts a player edits on the own profile, homepage and motto
// (each up to 255 characters), and their listener. On the wire (messages
// 122 and 124) the motto comes first:
//
//   field      value
//   motto      wide string, count <= 256
//   homepage   wide string, count <= 256
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_ProfileEditableVariablesProtocol
{
public:
	class Editables : public QVH_IStreamable
	{
	public:
		static constexpr u32 TEXT_CAPACITY = 256;

		void ToStream(QN_WriteMessage& aMessage) const override;
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

		QC_StaticLocString<TEXT_CAPACITY> myHomepage;
		QC_StaticLocString<TEXT_CAPACITY> myMotto;
	};

	// Registered with QVH_Messaging::AddProfileEditablesListener; not owned
	// by the service. The record lives only for the call.
	class QVH_IProfileEditablesListener
	{
	public:
		virtual ~QVH_IProfileEditablesListener() {}
		virtual void ReceiveProfileEditables(const Editables& anEditables) = 0;
	};
};
