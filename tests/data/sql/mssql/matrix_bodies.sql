-- Form matrix: the statements a body holds, each kind the body parser
-- reads, with what it links (docs/t-sql/language-elements/,
-- docs/t-sql/queries/ and docs/t-sql/statements/ of MicrosoftDocs/sql-docs,
-- page named above each procedure; no server runs here). Each procedure
-- ends with a query of its own table (dbo.L_<n>), which shows that what
-- follows the forms is read.
-- qor: version=2016
CREATE TABLE dbo.A (id int NOT NULL PRIMARY KEY, v int NULL, j nvarchar(max) NULL)
GO
CREATE TABLE dbo.B (id int NOT NULL, a_id int NULL)
GO
CREATE TABLE dbo.C (id int NOT NULL, note varchar(50) NULL)
GO
CREATE TABLE dbo.L_1 (x int)
GO
CREATE TABLE dbo.L_2 (x int)
GO
CREATE TABLE dbo.L_3 (x int)
GO
CREATE TABLE dbo.L_4 (x int)
GO
CREATE TABLE dbo.L_5 (x int)
GO
CREATE TABLE dbo.L_6 (x int)
GO
CREATE TABLE dbo.L_7 (x int)
GO
CREATE FUNCTION dbo.F_Rows (@n int) RETURNS TABLE AS RETURN SELECT id FROM dbo.A WHERE id < @n
GO
CREATE FUNCTION dbo.F_Val (@n int) RETURNS int AS BEGIN RETURN @n END
GO
CREATE PROCEDURE dbo.P_Callee @a int = 0, @b int = NULL OUTPUT AS SELECT @b = @a
GO
-- queries/select-transact-sql.md, from-transact-sql.md,
-- with-common-table-expression-transact-sql.md, select-over-clause,
-- select-group-by, select-for-clause, hints-transact-sql-table,
-- option-clause: queries.
CREATE PROCEDURE dbo.P_Queries AS
WITH c (id) AS (SELECT id FROM dbo.A), r AS (SELECT id FROM c UNION ALL SELECT id + 1 FROM r WHERE id < 3)
SELECT DISTINCT TOP (10) PERCENT WITH TIES a.id, ROW_NUMBER() OVER (PARTITION BY a.v ORDER BY a.id) AS rn,
  (SELECT COUNT(*) FROM dbo.B b WHERE b.a_id = a.id) AS n, dbo.F_Val(a.v) AS fv
FROM dbo.A AS a WITH (NOLOCK)
  LEFT OUTER JOIN dbo.B b ON b.a_id = a.id
  CROSS APPLY dbo.F_Rows(a.id) f
WHERE EXISTS (SELECT 1 FROM dbo.C WHERE C.id = a.id) AND a.v IN (1, 2) AND a.v BETWEEN 0 AND 9
GROUP BY a.id, a.v HAVING COUNT(*) > 0
ORDER BY a.id OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY
OPTION (RECOMPILE, MAXDOP 1)
SELECT id FROM dbo.A FOR XML PATH('row'), ROOT('rows')
SELECT id FROM dbo.A FOR JSON PATH
SELECT j.value FROM dbo.A CROSS APPLY OPENJSON(A.j) WITH (value int '$.v') AS j
SELECT x FROM dbo.L_1
GO
-- statements/insert-transact-sql.md, update-transact-sql.md (queries/),
-- delete-transact-sql.md, merge-transact-sql.md,
-- queries/output-clause-transact-sql.md: data statements.
CREATE PROCEDURE dbo.P_Data AS
INSERT INTO dbo.B (id, a_id) VALUES (1, 1), (2, NULL)
INSERT dbo.B SELECT id, id FROM dbo.A
INSERT INTO dbo.B (id) EXEC dbo.P_Callee 1
INSERT INTO dbo.C DEFAULT VALUES
UPDATE TOP (5) b SET b.a_id = a.id, id += 1 OUTPUT inserted.id INTO dbo.C (id) FROM dbo.B b JOIN dbo.A a ON a.id = b.id WHERE a.v > 0
DELETE FROM dbo.C WHERE id IN (SELECT id FROM dbo.A)
DELETE c FROM dbo.C c JOIN dbo.B b ON b.id = c.id
MERGE dbo.B AS t USING (SELECT id FROM dbo.A) AS s ON t.id = s.id
WHEN MATCHED AND t.a_id IS NULL THEN UPDATE SET t.a_id = s.id
WHEN NOT MATCHED BY TARGET THEN INSERT (id, a_id) VALUES (s.id, s.id)
WHEN NOT MATCHED BY SOURCE THEN DELETE;
TRUNCATE TABLE dbo.C
SELECT x FROM dbo.L_2
GO
-- language-elements/declare-local-variable-transact-sql.md,
-- set-local-variable, declare-cursor, open, fetch, close, deallocate:
-- variables, table variables and cursors.
CREATE PROCEDURE dbo.P_Variables AS
DECLARE @i int = 0, @s nvarchar(20), @t TABLE (id int PRIMARY KEY, v int)
DECLARE cur CURSOR LOCAL FAST_FORWARD FOR SELECT id FROM dbo.A
SET @i += 1
SELECT @s = CONVERT(nvarchar(20), v) FROM dbo.A WHERE id = @i
INSERT INTO @t (id, v) SELECT id, v FROM dbo.A
OPEN cur
FETCH NEXT FROM cur INTO @i
CLOSE cur
DEALLOCATE cur
SET NOCOUNT, XACT_ABORT ON
SET TRANSACTION ISOLATION LEVEL READ COMMITTED
SELECT x FROM dbo.L_3
GO
-- language-elements/control-of-flow.md, if-else, while, break,
-- continue, begin-end, try-catch, throw, raiserror, print,
-- return, goto, waitfor: control of flow.
CREATE PROCEDURE dbo.P_Flow @n int AS
BEGIN
  IF @n IS NULL RETURN -1
  ELSE IF @n < 0
    BEGIN
      RAISERROR ('negative %d', 16, 1, @n) WITH NOWAIT
    END
  ELSE
    PRINT 'ok'
  WHILE @n > 0
  BEGIN
    SET @n = @n - 1
    IF @n = 5 CONTINUE
    IF @n = 2 BREAK
  END
  BEGIN TRY
    SELECT 1 / 0
  END TRY
  BEGIN CATCH
    THROW 50001, 'failed', 1;
  END CATCH
  WAITFOR DELAY '00:00:01'
  GOTO done
done:
  SELECT x FROM dbo.L_4
END
GO
-- language-elements/begin-transaction-transact-sql.md, commit,
-- rollback, save-transaction; language-elements/execute-transact-sql.md;
-- docs/relational-databases/system-stored-procedures/sp-executesql-transact-sql.md:
-- transactions and calls.
CREATE PROCEDURE dbo.P_Calls AS
BEGIN TRAN t1
SAVE TRAN s1
EXEC dbo.P_Callee @a = 1
EXECUTE dbo.P_Callee 2, NULL
DECLARE @r int
EXEC @r = dbo.P_Callee
EXEC sp_executesql N'SELECT id FROM dbo.B WHERE id = @p', N'@p int', @p = 1
EXEC ('SELECT 1')
ROLLBACK TRAN s1
COMMIT TRANSACTION t1
SELECT x FROM dbo.L_5
GO
-- statements/create-table-transact-sql.md (temporary tables),
-- create-index, update-statistics, create-statistics (inside a body),
-- alter-table, enable-trigger: DDL inside a body.
CREATE PROCEDURE dbo.P_Ddl AS
CREATE TABLE #w (id int PRIMARY KEY, v int)
CREATE INDEX IX_W ON #w (v)
INSERT INTO #w SELECT id, v FROM dbo.A
UPDATE STATISTICS dbo.B WITH FULLSCAN
ALTER TABLE dbo.C NOCHECK CONSTRAINT ALL
DROP TABLE #w
SELECT x FROM dbo.L_6
GO
-- database-console-commands/dbcc-checkident-transact-sql.md,
-- statements/backup-transact-sql.md, statements/send-transact-sql.md,
-- statements/receive-transact-sql.md, statements/end-conversation-transact-sql.md,
-- statements/begin-dialog-conversation-transact-sql.md: server and broker
-- statements.
CREATE PROCEDURE dbo.P_Server AS
DECLARE @h uniqueidentifier
DBCC CHECKIDENT ('dbo.A', RESEED, 0) WITH NO_INFOMSGS
BACKUP DATABASE Shop TO DISK = 'c:\b\shop.bak' WITH INIT, COMPRESSION
BEGIN DIALOG CONVERSATION @h FROM SERVICE [//Shop/Sender] TO SERVICE '//Shop/Receiver' ON CONTRACT [//Shop/Contract] WITH ENCRYPTION = OFF;
SEND ON CONVERSATION @h MESSAGE TYPE [//Shop/Msg] (N'<m/>');
RECEIVE TOP (1) conversation_handle FROM dbo.ShopQueue;
END CONVERSATION @h
SELECT x FROM dbo.L_7
GO
