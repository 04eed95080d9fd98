-- Runs in the table "game" once per realm, before it goes.
EndSampleRules()
SampleState = nil
