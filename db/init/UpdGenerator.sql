/* The generators raised to the highest keys of their tables. */
EXECUTE PROCEDURE UPD_GENERATOR;
