"""The account service (message numbers 1-20) of the test service."""


def install(service):
    pass
