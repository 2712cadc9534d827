-- A dump gives a view's check option an executable comment of its own
-- after the query's; the server's own text ends with it. Read as an error
-- once, and the check option lost.
CREATE TABLE t (a int);
/*!50001 CREATE ALGORITHM=UNDEFINED */
/*!50013 DEFINER=CURRENT_USER SQL SECURITY DEFINER */
/*!50001 VIEW `v_positive` AS select `t`.`a` AS `a` from `t` where `t`.`a` > 0 */
/*!50002 WITH CASCADED CHECK OPTION */;
/*!50001 CREATE ALGORITHM=UNDEFINED */
/*!50013 DEFINER=CURRENT_USER SQL SECURITY DEFINER */
/*!50001 VIEW `v_small` AS select `v_positive`.`a` AS `a` from `v_positive` where `v_positive`.`a` < 10 */
/*!50002 WITH LOCAL CHECK OPTION */;
CREATE VIEW v_any AS SELECT a FROM t WHERE a <> 5 WITH CHECK OPTION;
