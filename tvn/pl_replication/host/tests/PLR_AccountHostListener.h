// An account host for a hosted match's online registration: a loopback
// socket that listens (the system completes the connect; nothing is read or
// answered), named in the online settings while the object lives, so that
// the registration's master connection connects and its update goes on.
#pragma once

#include "QVH_OnlineSettings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class PLR_AccountHostListener
{
public:
	PLR_AccountHostListener()
	{
		mySocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(address);
		EXPECT_EQ(0, bind(mySocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
		EXPECT_EQ(0, listen(mySocket, 8));
		EXPECT_EQ(0, getsockname(mySocket, reinterpret_cast<sockaddr*>(&address), &length));
		QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
		mySaved = settings;
		settings.myPrimaryHost.Assign("127.0.0.1");
		settings.myBackupHost.Assign("127.0.0.1");
		settings.myPort = ntohs(address.sin_port);
	}
	~PLR_AccountHostListener()
	{
		QVH_OnlineSettings::Get() = mySaved;
		close(mySocket);
	}
	PLR_AccountHostListener(const PLR_AccountHostListener&) = delete;
	PLR_AccountHostListener& operator=(const PLR_AccountHostListener&) = delete;

private:
	int mySocket = -1;
	QVH_OnlineSettings mySaved;
};
