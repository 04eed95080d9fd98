-- Runs in the table "game" once per realm, before it goes.
SampleState = nil
