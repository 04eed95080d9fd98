-- Runs in the table "game" once per realm, after it is made.
StartSampleRules()
StartSampleDiplomacy()
StartSampleWeather()
PlantSampleGrass()
StartSampleCamera()
