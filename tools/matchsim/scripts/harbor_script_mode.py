# A game mode for matchsim's scripted harbor match: it reads and changes the
# units, sets the players' maximum AP, ends the match, and reports every
# value and every refusal to the player of slot 0 (tvn.game.Players[1]) as a
# chat line, so that all of it shows in the match's event stream.
import tvn.game
from tvn.game import Players, Units, Agents, CommandPoints, Buildings


def Describe(anError):
    return "%s.%s: %s" % (type(anError).__module__, type(anError).__name__, anError)


class GameMode(tvn.game.GameModeBase):
    def Init(self):
        self.myUpdates = 0
        self.myKeptUnit = None
        self.myKeptPosition = None
        return True

    def Say(self, aText):
        Players[1].ChatMessage(aText)

    def Try(self, aName, aCall):
        try:
            self.Say("%s = %s" % (aName, aCall()))
        except Exception as error:
            self.Say("%s raised %s" % (aName, Describe(error)))

    def StartGameTime(self):
        return True

    def GetCurrentWinner(self):
        return 0

    def WasFlawlessVictory(self):
        return False

    def InitDeploymentZones(self):
        return True

    def OnPlayerJoinsTeam(self, aSlot, aTeam):
        return True

    def OnPlayerChangedTeam(self, aSlot, aTeam):
        return True

    def OnSetCommandPointOwner(self, aPoint, aTeam):
        return True

    def Update(self):
        self.myUpdates += 1
        if self.myUpdates == 1:
            self.FirstUpdate()
        elif self.myUpdates == 2:
            self.SecondUpdate()
        elif self.myUpdates == 3:
            self.GameOver(0)
        return 1

    def FirstUpdate(self):
        rifles = Units[0]
        self.Say("unit 0: health %d of %d, team %d, owner %d, type %s, at (%.0f, %.0f)" % (
            rifles.Health, rifles.MaxHealth, rifles.Team, rifles.Owner.Id, rifles.Type, rifles.Position.X, rifles.Position.Z))
        rifles.Health = 40
        rifles.Position.X += 5.0
        self.Say("unit 0: health %d, x %.0f" % (rifles.Health, Units[0].Position.X))
        Units[2].Team = 2
        self.Say("unit 2: team %d, agent %d" % (Units[2].Team, Agents[2].GetAgentID()))
        self.Try("Units[512]", lambda: Units[512])
        self.Try("Units[99]", lambda: Units[99])
        self.Try("Units['x']", lambda: Units["x"])
        self.Try("Players[17]", lambda: Players[17])
        self.Try("Agents['nobody']", lambda: Agents["nobody"])
        self.Try("CommandPoints[-1]", lambda: CommandPoints[-1])
        self.Try("Buildings['depot']", lambda: Buildings["depot"])
        self.Try("SpecialAbilities['smoke']", lambda: rifles.SpecialAbilities["smoke"])
        self.Try("Unit().Health", lambda: tvn.game.Unit().Health)
        self.Try("GameModeBase().GameStatus", lambda: tvn.game.GameModeBase().GameStatus)
        # The dune rifles die; the script keeps their unit and its position
        # view.
        self.myKeptUnit = Units[1]
        self.myKeptPosition = self.myKeptUnit.Position
        self.myKeptUnit.Health = 0

    def SecondUpdate(self):
        self.Try("kept unit 1 health", lambda: self.myKeptUnit.Health)
        self.Try("kept unit 1 position x", lambda: self.myKeptPosition.X)
        self.Try("kept unit 1 position text", lambda: str(self.myKeptPosition))
        for slot in (1, 2, 3):
            player = Players[slot]
            self.Say("player %d: team %d, max AP %d, AP %d" % (player.Id, player.Team, player.MaxAP, player.CurrentAP))
        # Team 1's players were given the team's AP on joining and have none
        # in use yet: a maximum below what is in use is refused and changes
        # nothing, a larger one raises both players' maximum by the difference.
        self.Try("Players[1].MaxAP = -1", lambda: setattr(Players[1], "MaxAP", -1))
        self.Try("Players[3].MaxAP after the refusal", lambda: Players[3].MaxAP)
        self.Try("Players[1].MaxAP = 4500", lambda: setattr(Players[1], "MaxAP", 4500))
        self.Try("Players[3].MaxAP", lambda: Players[3].MaxAP)
        self.Try("Players[1].MaxAP = 'many'", lambda: setattr(Players[1], "MaxAP", "many"))
        self.GameStatus = tvn.game.GAMESTATUS_TEAM_WIN
        self.Say("game status %d" % self.GameStatus)
