// A remote player as a script, for tests of a host: it connects over
// loopback with the handshake, reads every host message with the message
// table (each with the frame clock when it arrived) and sends commands
// written with the table.
#pragma once

#include "PLR_Client.h"
#include "PLR_MessageTable.h"
#include "PLR_WireMessage.h"
#include "QI_Time.h"
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_TestSupport.h"
#include "QN_WriteMessage.h"
#include "TVNR_Handshake.h"

#include <set>
#include <vector>

namespace PLR_HostTest
{
	class ScriptedClient
	{
	public:
		~ScriptedClient() { QN_Connection::CloseAndDelete(myConnection); }

		bool Connect(u16 aPort, const char16_t* aName)
		{
			if (!myFactory.CreateConnection("127.0.0.1", aPort))
				return false;
			if (!QN_Test::WaitFor([&] { return myFactory.AwaitConnection(myConnection) && myConnection; }))
				return false;
			TVNR_Handshake::Request request;
			for (u32 i = 0; aName[i] && i + 1 < TVNR_Handshake::ourPlayerNameChars; ++i)
				request.myPlayerName[i] = aName[i];
			QN_WriteMessage out(TVNR_Handshake::ourClientPacketCapacity);
			TVNR_Handshake::WriteRequest(out, request);
			return out.SendMe(*myConnection, true) == QN_CONN_OK;
		}
		// Reads what arrived; false when the connection broke or a message
		// did not read.
		bool Pump()
		{
			if (!myConnection)
				return false;
			QN_ReadMessage in(4096);
			QN_ConnectionStatus status = in.ReceiveFromConnection(*myConnection);
			if (status == QN_CONN_BROKEN)
				return false;
			while (status == QN_CONN_OK && !in.AtEnd())
			{
				u16 id = 0;
				if (!in.ReadDelimiter(id))
					return false;
				if (!myApprovedFlag)
				{
					TVNR_Handshake::Approval approval;
					if (id != CONN_APPROVED || !TVNR_Handshake::ReadApprovalValues(in, approval))
						return false;
					myApprovedFlag = true;
					mySlot = approval.mySlot;
					myFrameRate = approval.myUnitFrameRate;
					continue;
				}
				PLR_WireMessage message;
				if (!message.Read(in, id, false))
					return false;
				myTimes.push_back(QI_Time::ourCurrentTime.load());
				myMessages.push_back(std::move(message));
			}
			return true;
		}
		bool SendCommands(const std::vector<PLR_WireMessage>& someCommands)
		{
			QN_WriteMessage out(PLR_Client::ourMessageSize);
			for (const PLR_WireMessage& command : someCommands)
				if (!command.Write(out, true))
					return false;
			return out.SendMe(*myConnection, false) == QN_CONN_OK;
		}
		std::set<s64> CreatedUnits() const
		{
			std::set<s64> units;
			for (const PLR_WireMessage& message : myMessages)
				if (message.myId == PLR_MSG_UNIT_CREATE)
					units.insert(message.myValues[3].myInt);
			return units;
		}

		QN_TcpClientConnectionFactory myFactory;
		QN_Connection* myConnection = nullptr;
		bool myApprovedFlag = false;
		u8 mySlot = 255;
		f32 myFrameRate = 0.0f;
		std::vector<PLR_WireMessage> myMessages;
		std::vector<f32> myTimes;
	};

}
