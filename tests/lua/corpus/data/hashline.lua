#!/usr/bin/env luarun
x = = 1
